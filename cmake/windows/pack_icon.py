#!/usr/bin/env python3
"""Packs square PNG images into one Windows icon (.ico):
    pack_icon.py OUT.ico IMAGE.png...
Each image becomes one entry, stored as PNG (which Windows reads in icons
of every size since Vista), in the order given."""
import struct
import sys


def png_size(data, name):
    # The IHDR chunk comes first: width and height, big-endian, at bytes 16..24.
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"pack_icon.py: {name} is not a PNG image")
    return struct.unpack(">II", data[16:24])


def main(out, images):
    if not images:
        sys.exit("usage: pack_icon.py OUT.ico IMAGE.png...")
    entries = []
    for name in images:
        with open(name, "rb") as f:
            data = f.read()
        width, height = png_size(data, name)
        if width != height or width > 256:
            sys.exit(f"pack_icon.py: {name} is {width}x{height}; an icon entry is square, at most 256 pixels")
        entries.append((width, data))
    header = struct.pack("<HHH", 0, 1, len(entries))  # reserved, type 1 (icon), count
    offset = len(header) + 16 * len(entries)
    directory = b""
    for width, data in entries:
        # 256 is written as 0; no palette; one plane; 32 bits per pixel.
        side = width % 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + directory + b"".join(data for _, data in entries))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
