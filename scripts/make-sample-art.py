#!/usr/bin/env python3
"""Draws the sample game's UI atlas (sample/bundles/UIAtlas/Common.png) from code, so the repository
holds no art it did not make. The sprite rects match UIAtlas/Common.spriteatlas (rows counted from
the bottom). Run it again after changing a shape; the output is the same on every machine."""
import math
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 256, 128
OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "sample/bundles/UIAtlas/Common.png"


def blank():
    return [[(0, 0, 0, 0) for _ in range(WIDTH)] for _ in range(HEIGHT)]


def put(pixels, x, y_from_bottom, colour):
    pixels[HEIGHT - 1 - y_from_bottom][x] = colour


def rounded_button(pixels, left, bottom, width, height, top_colour, bottom_colour, radius=12):
    """A rounded rectangle with a vertical gradient and a darker one-pixel rim."""
    for y in range(height):
        share = y / (height - 1)
        base = tuple(round(b + (t - b) * share) for t, b in zip(top_colour, bottom_colour))
        for x in range(width):
            dx = max(radius - x, x - (width - 1 - radius), 0)
            dy = max(radius - y, y - (height - 1 - radius), 0)
            distance = math.hypot(dx, dy)
            if distance > radius:
                continue
            rim = distance > radius - 1.5 or x in (0, width - 1) or y in (0, height - 1)
            colour = tuple(c * 3 // 5 for c in base) if rim else base
            put(pixels, left + x, bottom + y, colour + (255,))


def coin(pixels, left, bottom, size):
    centre = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x - centre, y - centre)
            if distance > size / 2:
                continue
            if distance > size / 2 - 2.5:
                colour = (170, 110, 20)
            elif distance < size / 5:
                colour = (255, 236, 140)
            else:
                colour = (240, 190, 40)
            put(pixels, left + x, bottom + y, colour + (255,))


def write_png(path, pixels):
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    pixels = blank()
    rounded_button(pixels, 0, 0, 128, 48, (90, 170, 255), (30, 100, 210))   # ButtonOk
    rounded_button(pixels, 128, 0, 128, 48, (200, 200, 205), (130, 130, 140))  # ButtonCancel
    coin(pixels, 0, 48, 32)  # IconGold
    write_png(OUTPUT, pixels)


if __name__ == "__main__":
    main()
