#!/usr/bin/env python3
"""Counts dark seam lines in a band of rows of a PNG: a column darker than the pixels two to each
side down most of the band, or a row darker than those two above and below along a long run.
    seam_check.py FILE.png TOP BOTTOM     (rows, from the top; prints the count, exits 1 if any)
Only the standard library: PNG (8-bit RGB or RGBA, not interlaced) is decoded here."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([0.299 * line[x * channels] + 0.587 * line[x * channels + 1] + 0.114 * line[x * channels + 2]
                     for x in range(width)])
        prev = line
    return width, rows


def seams(width, rows, top, bottom):
    darker = lambda v, a, b: v < 0.8 * min(a, b)
    count = 0
    for x in range(2, width - 2):
        dark = sum(darker(rows[y][x], rows[y][x - 2], rows[y][x + 2]) for y in range(top, bottom))
        if dark >= 0.8 * (bottom - top):  # a tile's row edge or a pebble may break the line here and there
            count += 1
    for y in range(max(top, 2), min(bottom, len(rows) - 2)):
        run = longest = 0
        for x in range(width):
            run = run + 1 if darker(rows[y][x], rows[y - 2][x], rows[y + 2][x]) else 0
            longest = max(longest, run)
        if longest >= 120:
            count += 1
    return count


if __name__ == "__main__":
    path, top, bottom = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, rows = read_png(path)
    n = seams(width, rows, top, bottom)
    print(f"{path}: {n} seam lines in rows {top}-{bottom}")
    sys.exit(1 if n else 0)
