#!/usr/bin/env bash
# Runs every content generator: the books and the screens' pictures, the placeholder's picture and
# click, the narration, tunes, greetings and interface sounds. The generators write the same bytes
# on every run, so only a real change of the art or the texts shows up in git.
# Run from anywhere: tools/make_content.sh   (needs python3, rsvg-convert, espeak-ng and sox)
# CONTENT_DIR names another folder to write everything into.
set -euo pipefail

tools="$(cd "$(dirname "$0")" && pwd)"
python3 "$tools/make_books.py"
python3 "$tools/make_placeholder_assets.py"
python3 "$tools/make_platform_buttons.py"
"$tools/render_pictures.sh"
"$tools/make_sounds.sh"
"$tools/make_greetings.sh"
"$tools/make_widget_sounds.sh"
"$tools/make_overlay_sounds.sh"
