#!/usr/bin/env bash
# Writes the shipped clips: every book's narration in en, fa, tr and ar (espeak-ng, from the
# page texts in the book's manifest), each book's background tune and the interface sounds
# (sox). Outputs are small mono OGG files at a low quality, so the repository stays small.
# Run from anywhere: tools/make_sounds.sh   (needs espeak-ng, sox and python3)
# Every sox call runs in its repeatable mode (-R): the OGG stream's serial number and the noise
# generators' seed are fixed, so each run writes the same bytes. CONTENT_DIR names another
# folder to write into (its books/ must hold the manifests, as tools/make_books.py writes them).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
content="${CONTENT_DIR:-$root/content}"
books="$content/books"
sounds="$content/sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=22050
# Narration stays at 22 kHz (it loads one page at a time); the interface sounds and the menu
# music are kept at the mixer's own 44.1 kHz, so the menu's first frame spends no time resampling.
to_ogg() { sox -R "$1" -r "${out_rate:-$rate}" -c 1 -C 0 "$2"; }

# Slow, friendly voices for small listeners.
speak() { # lang text out.ogg
  espeak-ng -v "$1" -s 135 -p 55 -w "$tmp/voice.wav" "$2"
  sox -R "$tmp/voice.wav" "$tmp/padded.wav" pad 0.15 0.3
  to_ogg "$tmp/padded.wav" "$3"
}

# A gentle tune from note names, each note a soft plucked tone with a little echo.
tune() { # "C4 E4 ..." out.ogg
  local parts=()
  local i=0
  for note in $1; do
    sox -R -n -r "$rate" -c 1 "$tmp/n$i.wav" synth 0.42 pluck "$note" fade 0 0.42 0.2 vol 0.5
    parts+=("$tmp/n$i.wav")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$tmp/tune.wav" reverb 30 pad 0 0.6
  to_ogg "$tmp/tune.wav" "$2"
}

for manifest in "$books"/*/book.json; do
  dir="$(dirname "$manifest")"
  python3 - "$manifest" > "$tmp/lines" <<'EOF'
import json, sys
m = json.load(open(sys.argv[1], encoding="utf-8"))
for lang, clips in m["narration"].items():
    for page, clip in zip(m["pages"], clips):
        print(f"{lang}\t{clip}\t{page['text'][lang]}")
print(f"tune\t{m['music']}\t{m['tune']}")
EOF
  while IFS=$'\t' read -r lang clip text; do
    mkdir -p "$(dirname "$dir/$clip")"
    if [ "$lang" = tune ]; then
      tune "$text" "$dir/$clip"
    else
      speak "$lang" "$text" "$dir/$clip"
    fi
  done < "$tmp/lines"
done

mkdir -p "$sounds"
out_rate=44100
sox -R -n -r "$rate" -c 1 "$tmp/click.wav" synth 0.06 sine 1200 fade 0 0.06 0.04 vol 0.6
to_ogg "$tmp/click.wav" "$sounds/Click.ogg"
sox -R -n -r "$rate" -c 1 "$tmp/m1.wav" synth 0.14 sine 660 fade 0 0.14 0.04
sox -R -n -r "$rate" -c 1 "$tmp/m2.wav" synth 0.22 sine 880 fade 0 0.22 0.12
sox -R "$tmp/m1.wav" "$tmp/m2.wav" "$tmp/msg.wav" vol 0.5
to_ogg "$tmp/msg.wav" "$sounds/Msg.ogg"
sox -R -n -r "$rate" -c 1 "$tmp/nav.wav" synth 0.18 sine 500-900 fade 0 0.18 0.08 vol 0.5
to_ogg "$tmp/nav.wav" "$sounds/NavBtn.ogg"
sox -R -n -r "$rate" -c 1 "$tmp/tr.wav" synth 0.7 pinknoise band -n 1200 600 fade 0.1 0.7 0.4 vol 0.35
to_ogg "$tmp/tr.wav" "$sounds/Transition.ogg"
sox -R -n -r "$rate" -c 1 "$tmp/blip.wav" synth 0.12 sine 880 fade 0 0.12 0.08 vol 0.5
to_ogg "$tmp/blip.wav" "$sounds/Blip.ogg"
sox -R -n -r "$rate" -c 1 "$tmp/tick.wav" synth 0.05 square 1600 fade 0 0.05 0.03 vol 0.3
to_ogg "$tmp/tick.wav" "$sounds/Tick.ogg"
tune "C4 E4 G4 C5 G4 E4 F4 A4 C5 A4 G4 E4 D4 G4 C4" "$sounds/MenuMusic.ogg"
echo "sounds written"
