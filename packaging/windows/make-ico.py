#!/usr/bin/env python3
"""Packs the icons the picture generator drew (PNG files, one per size) into one Windows .ico,
each image kept as its PNG, as Windows reads them since Vista.
Usage: make-ico.py OUT.ico IN-16.png IN-32.png ..."""
import struct
import sys

out, pngs = sys.argv[1], sys.argv[2:]
images = []
for name in pngs:
    data = open(name, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{name}: not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    images.append((width, height, data))
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries, blobs = b"", b""
for width, height, data in images:
    # 256 is written as 0, as the format has one byte for each side.
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    blobs += data
    offset += len(data)
open(out, "wb").write(header + entries + blobs)
