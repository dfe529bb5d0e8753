#!/usr/bin/env python3
"""Draws the round picture buttons that lead from About to the platform's screens and links, in
the style of the menu's own buttons (a coloured pill with a soft shadow and a white sign), as SVG
in content/pictures/ui/art/ and renders each to PNG in content/pictures/ui/ with rsvg-convert.
Each SVG declares the size it is shown at on a 540 x 960 window and is rendered at twice that.
The SVGs and PNGs are committed; the app needs neither this script nor the renderer.
CONTENT_DIR names another folder to write everything into."""

import os
import pathlib
import subprocess

import repack_pngs

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = pathlib.Path(os.environ.get("CONTENT_DIR", ROOT / "content"))
ART = CONTENT / "pictures" / "ui" / "art"
OUT = CONTENT / "pictures" / "ui"

W, H = 120, 116
W_ = "#fff"

# name: (pill colour, the sign drawn in white on it, in the 120 x 116 box)
BUTTONS = {
    "go_account": ("#7aa6d9", f'<circle cx="60" cy="40" r="15" fill="{W_}"/>'
                              f'<path d="M32,84 Q32,60 60,60 Q88,60 88,84 Z" fill="{W_}"/>'),
    "go_dashboard": ("#9b8fd0", f'<rect x="32" y="28" width="56" height="56" rx="10" fill="{W_}"/>'
                                '<circle cx="48" cy="46" r="7" fill="#9b8fd0"/>'
                                '<rect x="60" y="42" width="20" height="7" rx="3" fill="#9b8fd0"/>'
                                '<rect x="40" y="60" width="40" height="6" rx="3" fill="#9b8fd0"/>'
                                '<rect x="40" y="71" width="28" height="6" rx="3" fill="#9b8fd0"/>'),
    "go_gift": ("#e98b7a", f'<rect x="32" y="48" width="56" height="38" rx="6" fill="{W_}"/>'
                           f'<rect x="28" y="38" width="64" height="14" rx="5" fill="{W_}"/>'
                           '<rect x="56" y="38" width="8" height="48" fill="#e98b7a"/>'
                           f'<path d="M60,38 Q44,18 40,32 Q42,40 60,38 Q76,40 80,32 Q76,18 60,38 Z" fill="{W_}"/>'),
    "go_leagues": ("#e8b54f", f'<path d="M38,28 H82 V42 Q82,66 60,68 Q38,66 38,42 Z" fill="{W_}"/>'
                              f'<path d="M38,34 H28 Q28,52 42,54" fill="none" stroke="{W_}" stroke-width="5"/>'
                              f'<path d="M82,34 H92 Q92,52 78,54" fill="none" stroke="{W_}" stroke-width="5"/>'
                              f'<rect x="55" y="66" width="10" height="10" fill="{W_}"/>'
                              f'<rect x="42" y="76" width="36" height="9" rx="3" fill="{W_}"/>'),
    "go_scores": ("#6fb8a8", f'<rect x="28" y="56" width="20" height="30" rx="3" fill="{W_}"/>'
                             f'<rect x="50" y="36" width="20" height="50" rx="3" fill="{W_}"/>'
                             f'<rect x="72" y="48" width="20" height="38" rx="3" fill="{W_}"/>'
                             '<path d="M60,42 l3,6 6,1 -4.5,4 1,6 -5.5,-3 -5.5,3 1,-6 -4.5,-4 6,-1 Z" fill="#6fb8a8"/>'),
    "go_friends": ("#8cc084", f'<circle cx="46" cy="42" r="12" fill="{W_}"/>'
                              f'<circle cx="76" cy="46" r="10" fill="{W_}" opacity="0.85"/>'
                              f'<path d="M24,84 Q24,62 46,62 Q68,62 68,84 Z" fill="{W_}"/>'
                              f'<path d="M64,84 Q66,64 78,64 Q96,64 96,84 Z" fill="{W_}" opacity="0.85"/>'),
    "go_messages": ("#7aa6d9", f'<rect x="28" y="34" width="64" height="46" rx="8" fill="{W_}"/>'
                               '<path d="M31,38 L60,62 L89,38" fill="none" stroke="#7aa6d9" stroke-width="5" '
                               'stroke-linejoin="round"/>'),
    "go_shop": ("#e98b7a", f'<path d="M32,44 H88 L84,86 H36 Z" fill="{W_}"/>'
                           f'<path d="M46,48 V38 Q46,24 60,24 Q74,24 74,38 V48" fill="none" stroke="{W_}" stroke-width="6"/>'
                           '<circle cx="60" cy="64" r="7" fill="#e8b54f"/>'),
    "go_social": ("#d98bb6", f'<path d="M60,86 Q26,62 30,42 Q34,26 50,28 Q57,30 60,38 Q63,30 70,28 Q86,26 90,42 '
                             f'Q94,62 60,86 Z" fill="{W_}"/>'),
    "go_games": ("#9b8fd0", f'<rect x="24" y="38" width="72" height="40" rx="20" fill="{W_}"/>'
                            '<rect x="36" y="54" width="18" height="6" rx="2" fill="#9b8fd0"/>'
                            '<rect x="42" y="48" width="6" height="18" rx="2" fill="#9b8fd0"/>'
                            '<circle cx="74" cy="52" r="4.5" fill="#e98b7a"/>'
                            '<circle cx="83" cy="62" r="4.5" fill="#6fb8a8"/>'),
    "link_photos": ("#d98bb6", f'<rect x="30" y="28" width="60" height="58" rx="16" fill="none" stroke="{W_}" '
                               f'stroke-width="7"/><circle cx="60" cy="57" r="13" fill="none" stroke="{W_}" '
                               f'stroke-width="7"/><circle cx="78" cy="40" r="4" fill="{W_}"/>'),
    "link_chat": ("#6fa8d9", f'<path d="M26,56 L92,28 L78,88 L60,70 L50,84 L50,66 Z" fill="{W_}"/>'
                             '<path d="M50,66 L86,34 L60,70" fill="#6fa8d9" opacity="0.35"/>'),
}


def svg(colour: str, sign: str) -> str:
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<rect x="4" y="8" width="112" height="104" rx="52.0" fill="#00000022"/>'
            f'<rect x="4" y="2" width="112" height="104" rx="52.0" fill="{colour}"/>{sign}</svg>\n')


def main() -> None:
    ART.mkdir(parents=True, exist_ok=True)
    for name, (colour, sign) in BUTTONS.items():
        source = ART / f"{name}.svg"
        source.write_text(svg(colour, sign), encoding="utf-8")
        subprocess.run(["rsvg-convert", "--zoom=2", "--format=png", f"--output={OUT / (name + '.png')}", str(source)], check=True)
        repack_pngs.repack(OUT / (name + ".png"))
    print(f"drew {len(BUTTONS)} buttons in {OUT}")


if __name__ == "__main__":
    main()
