#!/usr/bin/env bash
# Renders the screens' hand-drawn SVG pictures to the PNGs beside them: the overlay's, the ad
# overlay's, the prize wheel's (content/pictures/{overlay,extras,rewards}/*.svg) and the widget
# scenes' (content/pictures/widgets/src/*.svg, to content/pictures/widgets/). Each SVG declares
# the size its picture is shown at on a 540 x 960 window; the PNG is rendered at twice that.
# The PNGs are committed, so running the app needs no renderer; each is repacked to decode fast
# (tools/repack_pngs.py).
# Run from anywhere: tools/render_pictures.sh   (needs rsvg-convert from librsvg2-bin)
# CONTENT_DIR names another folder to write the PNGs into.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/content/pictures"
out="${CONTENT_DIR:-$root/content}/pictures"
zoom=2

render() { # svg png
  mkdir -p "$(dirname "$2")"
  rsvg-convert --zoom="$zoom" --format=png --output="$2" "$1"
  python3 "$root/tools/repack_pngs.py" "$2" >/dev/null
}

count=0
for folder in overlay extras rewards; do
  for svg in "$src/$folder"/*.svg; do
    render "$svg" "$out/$folder/$(basename "$svg" .svg).png"
    count=$((count + 1))
  done
done
for svg in "$src"/widgets/src/*.svg; do
  render "$svg" "$out/widgets/$(basename "$svg" .svg).png"
  count=$((count + 1))
done
echo "rendered $count pictures"
