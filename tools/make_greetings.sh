#!/usr/bin/env bash
# Writes the menu's spoken greeting in en, fa, tr and ar with the narration's slow, friendly
# voice: small mono OGG files, like the books' narration.
# Run from anywhere: tools/make_greetings.sh   (needs espeak-ng and sox)
# sox runs in its repeatable mode (-R), so each run writes the same bytes; CONTENT_DIR names
# another folder to write into.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${CONTENT_DIR:-$root/content}/sounds/greetings"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

greet() { # lang text
  espeak-ng -v "$1" -s 135 -p 55 -w "$tmp/voice.wav" "$2"
  sox -R "$tmp/voice.wav" -r 22050 -c 1 -C 0 "$out/$1.ogg" pad 0.15 0.3
}

greet en "Hello! Let's read a story together."
greet fa "سلام! بیا با هم یک قصه بخوانیم."
greet tr "Merhaba! Hadi birlikte bir hikâye okuyalım."
greet ar "مرحبا! هيا نقرأ قصة معا."
echo "greetings written"
