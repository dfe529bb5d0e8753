#!/usr/bin/env python3
"""Writes the small assets of the placeholder screen: a picture (PNG) and a click sound (WAV).

Run from the repository root: python3 tools/make_placeholder_assets.py
Uses only the standard library, so it runs anywhere the build does. The picture is shown at
240 x 240 and drawn at twice that; CONTENT_DIR names another folder to write into.
"""
import math
import os
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = Path(os.environ.get("CONTENT_DIR", ROOT / "content"))
SIZE = 480


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    # Level 1, as tools/repack_pngs.py leaves every shipped picture: it decodes fastest.
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 1))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def picture(px, py):
    """A sun over a green hill under a blue sky, with a clear rounded border (y down), drawn in
    units of a 160-unit square."""
    x = (px + 0.5) * 160 / SIZE
    y = (py + 0.5) * 160 / SIZE
    w = h = 160
    r = 18
    # Rounded corners are clear.
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    sky_t = y / h
    color = (int(110 + 80 * sky_t), int(170 + 50 * sky_t), 235)
    if (x - 112) ** 2 + (y - 48) ** 2 < 22 ** 2:
        color = (255, 205, 60)
    hill = 118 - 26 * math.cos((x - 60) / 45)
    if y > hill:
        color = (70, 160, 80)
    return color + (255,)


def write_click(path):
    rate = 22050
    n = int(rate * 0.08)
    samples = []
    for i in range(n):
        t = i / rate
        env = math.exp(-t * 60)
        samples.append(int(20000 * env * math.sin(2 * math.pi * 880 * t)))
    data = struct.pack("<%dh" % n, *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    path.write_bytes(header + data)


def main():
    (CONTENT / "pictures").mkdir(parents=True, exist_ok=True)
    (CONTENT / "sounds").mkdir(parents=True, exist_ok=True)
    write_png(CONTENT / "pictures" / "placeholder.png", SIZE, SIZE, picture)
    write_click(CONTENT / "sounds" / "click.wav")


if __name__ == "__main__":
    main()
