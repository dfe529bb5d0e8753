#!/usr/bin/env python3
"""Writes the small assets of the placeholder screen: a picture (PNG) and a click sound (WAV).

Run from the repository root: python3 tools/make_placeholder_assets.py
Uses only the standard library, so it runs anywhere the build does.
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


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
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def picture(x, y):
    """A sun over a green hill under a blue sky, with a clear rounded border (y down)."""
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
    write_png(ROOT / "content" / "pictures" / "placeholder.png", 160, 160, picture)
    write_click(ROOT / "content" / "sounds" / "click.wav")


if __name__ == "__main__":
    main()
