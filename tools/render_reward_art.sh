#!/usr/bin/env bash
# Renders the prize wheel's SVG pictures (content/pictures/rewards/*.svg) to PNG beside them, at
# the size each SVG declares. Needs rsvg-convert (librsvg2-bin). The PNGs are committed.
set -euo pipefail
dir="$(cd "$(dirname "$0")/.." && pwd)/content/pictures/rewards"
for svg in "$dir"/*.svg; do
  rsvg-convert --format=png --output="${svg%.svg}.png" "$svg"
done
echo "rendered $(ls "$dir"/*.svg | wc -l) pictures in $dir"
