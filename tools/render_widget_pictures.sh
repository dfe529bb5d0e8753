#!/usr/bin/env bash
# Renders the pictures of the widget scenes from their SVG sources to PNG at their own size.
# Run from anywhere: tools/render_widget_pictures.sh   (needs rsvg-convert from librsvg2-bin)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/content/pictures/widgets"

for svg in "$dir"/src/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert --format=png --output="$dir/$name.png" "$svg"
done
