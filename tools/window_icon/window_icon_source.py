#!/usr/bin/env python3
"""Writes the window icon's pixels as C++ source: window_icon_source.py ICON.png OUT.cpp

ICON.png is an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes); its pixels become
one constant array of rows top to bottom, each pixel as R, G, B, A, unpremultiplied."""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_rgba(path):
    """(width, height, bytes) of an 8-bit RGBA PNG; raises ValueError for anything else."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    pos = len(SIGNATURE)
    header = None
    compressed = bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError(f"{path}: truncated chunk")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError(f"{path}: not an 8-bit RGBA non-interlaced PNG")
    raw = zlib.decompress(bytes(compressed))
    stride = width * 4
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: pixel data has the wrong size")
    pixels = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 0:
                continue
            if kind == 1:
                predicted = left
            elif kind == 2:
                predicted = up
            elif kind == 3:
                predicted = (left + up) // 2
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predicted = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            else:
                raise ValueError(f"{path}: unknown row filter {kind}")
            row[x] = (row[x] + predicted) & 0xFF
        pixels += row
        previous = row
    return width, height, bytes(pixels)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: window_icon_source.py ICON.png OUT.cpp")
    width, height, pixels = read_rgba(sys.argv[1])
    if (width, height) != (32, 32):
        sys.exit(f"{sys.argv[1]}: the window icon must be 32 x 32, not {width} x {height}")
    rows = []
    for y in range(height):
        row = pixels[y * width * 4:(y + 1) * width * 4]
        rows.append("    " + ",".join(str(b) for b in row) + ",")
    source = (
        "// Generated from the 32 x 32 application icon by tools/window_icon; do not edit.\n"
        '#include "platform/config/window_icon.hpp"\n\n'
        "namespace quenbar::platform::config {\n\n"
        "namespace {\n"
        f"constexpr std::array<std::uint8_t, {len(pixels)}> kPixels = {{\n"
        + "\n".join(rows)
        + "\n};\n}  // namespace\n\n"
        "std::span<const std::uint8_t, kWindowIconBytes> window_icon_rgba() { return kPixels; }\n\n"
        "}  // namespace quenbar::platform::config\n"
    )
    with open(sys.argv[2], "w") as out:
        out.write(source)


if __name__ == "__main__":
    main()
