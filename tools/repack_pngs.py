#!/usr/bin/env python3
"""Rewrites PNG files so they decode fast: every row unfiltered and the data deflated at level 1.

The pixels stay exactly the same. A row filter lets deflate find longer matches, but inflating
those short, overlapping matches is what makes a large flat picture slow to decode; rows left
unfiltered and deflated fast decode several times sooner, for files about twice as large.
Chunks other than the image data (colour profile, gamma, text) are kept as they were.

    tools/repack_pngs.py FILE_OR_FOLDER...      (folders are searched for *.png)
"""

import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunks(data):
    at = len(SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def unfilter(raw, width, height, bpp, stride):
    """The rows without their filters, as one bytes object."""
    out = bytearray(height * stride)
    prior = bytearray(stride)
    at = 0
    for y in range(height):
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, prior))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prior[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prior[i]
                c = prior[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown row filter {kind}")
        out[y * stride:(y + 1) * stride] = row
        prior = row
    return out


def repack(path):
    data = path.read_bytes()
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    parts = list(chunks(data))
    header = parts[0][1]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if interlace:
        return False
    bpp = max(1, CHANNELS[colour] * depth // 8)
    stride = (width * CHANNELS[colour] * depth + 7) // 8
    raw = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    if all(raw[y * (stride + 1)] == 0 for y in range(height)):
        pixels = None
    else:
        pixels = unfilter(raw, width, height, bpp, stride)
    rows = raw if pixels is None else b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))
    packed = zlib.compress(rows, 1)
    out = bytearray(SIGNATURE)
    wrote_data = False
    for kind, body in parts:
        if kind == b"IDAT":
            if not wrote_data:
                out += chunk(b"IDAT", packed)
                wrote_data = True
        else:
            out += chunk(kind, body)
    if bytes(out) == data:
        return False
    path.write_bytes(out)
    return True


def main(args):
    files = []
    for arg in args:
        p = Path(arg)
        files += sorted(p.rglob("*.png")) if p.is_dir() else [p]
    changed = 0
    for f in files:
        try:
            changed += repack(f)
        except (ValueError, zlib.error, struct.error, KeyError) as e:
            print(f"{f}: {e}", file=sys.stderr)
            return 1
    print(f"repacked {changed} of {len(files)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
