#!/usr/bin/env python3
"""Draws the sample game's UI atlases from code, so the repository holds no art it did not make:
sample/bundles/UIAtlas/Common.png (the shell's common buttons and icon) and Sample.png (the sample
game's backdrop, button and popup panel). The sprite rects match Common.spriteatlas and
Sample.spriteatlas (rows counted from the bottom). Shapes that a prefab tints are drawn light, so
an Image's colour gives them theirs. Run it again after changing a shape; the output is the same on
every machine."""
import math
import pathlib
import struct
import zlib

ATLASES = pathlib.Path(__file__).resolve().parent.parent / "sample/bundles/UIAtlas"


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]

    def put(self, x, y_from_bottom, colour):
        self.rows[self.height - 1 - y_from_bottom][x] = colour

    def write_png(self, path):
        raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in self.rows)
        chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, share):
    return tuple(round(x + (y - x) * share) for x, y in zip(a, b))


def rounded_box(picture, left, bottom, width, height, top_colour, bottom_colour, radius=12, rim=(3, 5)):
    """A rounded rectangle with a vertical gradient and a one-pixel rim darkened by the fraction `rim`."""
    for y in range(height):
        base = mix(bottom_colour, top_colour, y / (height - 1))
        for x in range(width):
            dx = max(radius - x, x - (width - 1 - radius), 0)
            dy = max(radius - y, y - (height - 1 - radius), 0)
            distance = math.hypot(dx, dy)
            if distance > radius:
                continue
            on_rim = distance > radius - 1.5 or x in (0, width - 1) or y in (0, height - 1)
            colour = tuple(c * rim[0] // rim[1] for c in base) if on_rim else base
            picture.put(left + x, bottom + y, colour + (255,))


def coin(picture, left, bottom, size):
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
            picture.put(left + x, bottom + y, colour + (255,))


def backdrop(picture, left, bottom, width, height):
    """A dusk sky over two rows of hills, with stars placed by a fixed rule (no randomness)."""
    sky_top, sky_low = (14, 16, 40), (58, 42, 86)
    for y in range(height):
        sky = mix(sky_low, sky_top, y / (height - 1))
        for x in range(width):
            picture.put(left + x, bottom + y, sky + (255,))
    for star in range(40):
        x = (star * 37 + 11) % width
        y = height // 3 + (star * 53 + 7) % (height * 2 // 3)
        # None behind the sample's texts and buttons, in the middle of the screen.
        if 0.2 < x / width < 0.8 and y / height < 0.93:
            continue
        bright = 150 + (star * 29) % 100
        picture.put(left + x, bottom + y, (bright, bright, min(255, bright + 30), 255))
    hills = (((30, 26, 58), height * 0.26, 0.11, 1.3), ((18, 18, 36), height * 0.16, 0.07, 0.4))
    for colour, level, swing, phase in hills:
        for x in range(width):
            top = level + swing * height * math.sin(x / width * 2 * math.pi * 1.5 + phase)
            for y in range(min(height, int(top))):
                picture.put(left + x, bottom + y, colour + (255,))


def panel(picture, left, bottom, width, height):
    """The popup's card: light and rounded, a little darker towards its foot."""
    rounded_box(picture, left, bottom, width, height, (255, 255, 255), (222, 225, 232), radius=8, rim=(3, 5))


def common_atlas():
    picture = Picture(256, 128)
    rounded_box(picture, 0, 0, 128, 48, (90, 170, 255), (30, 100, 210))  # ButtonOk
    rounded_box(picture, 128, 0, 128, 48, (200, 200, 205), (130, 130, 140))  # ButtonCancel
    coin(picture, 0, 48, 32)  # IconGold
    picture.write_png(ATLASES / "Common.png")


def sample_atlas():
    picture = Picture(320, 240)
    backdrop(picture, 0, 0, 135, 240)  # Backdrop: the screen (1080 x 1920) at an eighth
    rounded_box(picture, 140, 0, 180, 38, (255, 255, 255), (185, 185, 190), radius=10)  # Button: 520 x 110 at about a third
    panel(picture, 140, 48, 172, 104)  # Panel: the popup's card (860 x 520) at a fifth
    picture.write_png(ATLASES / "Sample.png")


if __name__ == "__main__":
    common_atlas()
    sample_atlas()
