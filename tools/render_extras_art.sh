#!/usr/bin/env bash
# Renders the ad overlay's SVG pictures (content/pictures/extras/*.svg) to PNG beside them, at the
# size each SVG declares. Needs rsvg-convert (librsvg2-bin). The PNGs are committed, so running
# the app needs no renderer.
set -euo pipefail
dir="$(cd "$(dirname "$0")/.." && pwd)/content/pictures/extras"
for svg in "$dir"/*.svg; do
  rsvg-convert --format=png --output="${svg%.svg}.png" "$svg"
done
echo "rendered $(ls "$dir"/*.svg | wc -l) pictures in $dir"
