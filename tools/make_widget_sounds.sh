#!/usr/bin/env bash
# Speaks the narration of the widget scenes' sample page with espeak-ng and stores it as small
# mono OGG clips. Run from anywhere: tools/make_widget_sounds.sh   (needs espeak-ng and sox)
# sox runs in its repeatable mode (-R), so each run writes the same bytes; CONTENT_DIR names
# another folder to write into.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${CONTENT_DIR:-$root/content}/sounds/widgets"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

lines=(
  "The sun comes up over the green hill."
  "A little red bird wakes up and sings."
  "Good morning, says the bird. Good morning, sun."
)
for i in "${!lines[@]}"; do
  espeak-ng -v en -s 135 -p 55 -w "$tmp/voice.wav" "${lines[$i]}"
  sox -R "$tmp/voice.wav" "$tmp/padded.wav" pad 0.15 0.3
  sox -R "$tmp/padded.wav" -r 22050 -c 1 -C 0 "$out/page_line_$((i + 1)).ogg"
done
