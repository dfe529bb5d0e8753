#!/usr/bin/env bash
# Makes the overlay's sounds in content/sounds with sox: the doors' soft whoosh, the dialog's
# pop and a calm music loop (a slow arpeggio of sine bells). The OGG files are committed.
# sox runs in its repeatable mode (-R): the noise's seed and the OGG stream's serial number are
# fixed, so each run writes the same bytes. CONTENT_DIR names another folder to write into.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${CONTENT_DIR:-$root/content}/sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Doors: filtered pink noise that swells and fades, 0.9 s.
sox -R -n -r 44100 -c 1 "$out/doors.ogg" synth 0.9 pinknoise lowpass 900 fade q 0.35 0.9 0.45 gain -9

# Dialog pop: a short rising sine blip with a quick decay.
sox -R -n -r 44100 -c 1 "$out/dialog.ogg" synth 0.18 sine 520-880 fade q 0.005 0.18 0.12 gain -6

# Music: eight bars of a C major arpeggio, each note a decaying sine with a soft octave.
notes=(C4 E4 G4 C5 A3 C4 E4 A4 F3 A3 C4 F4 G3 B3 D4 G4)
parts=()
for i in "${!notes[@]}"; do
  n="${notes[$i]}"
  sox -R -n -r 44100 -c 1 "$tmp/n$i.wav" synth 0.6 sine "$n" synth 0.6 sine mix "$n" fade q 0.01 0.6 0.5 gain -14
  parts+=("$tmp/n$i.wav")
done
sox -R "${parts[@]}" "$tmp/bar.wav"
sox -R "$tmp/bar.wav" "$tmp/bar.wav" "$out/music.ogg" reverb 40 gain -2
echo "sounds written to $out"
