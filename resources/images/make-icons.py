#!/usr/bin/env python3
"""Draws the application's 16 x 16 icons (the page pane's tool strip, the arbitration list's statuses, the
form-type table's row markers, the enter-data mode's instructions and field-help buttons) as PNG files in this
folder.

Run it again after changing a drawing; only the Python standard library is used.
"""
import struct
import zlib
from pathlib import Path

SIZE = 16
DARK = (60, 60, 60, 255)
CLEAR = (0, 0, 0, 0)


def png(pixels):
    """An RGBA PNG file of the rows of (red, green, blue, alpha) pixels given."""
    rows = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def canvas():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def high_contrast():
    c = canvas()
    for y in range(2, 14):
        for x in range(2, 14):
            c[y][x] = DARK if x < 8 else (255, 255, 255, 255)
    for i in range(2, 14):
        c[2][i] = c[13][i] = c[i][2] = c[i][13] = DARK
    return c


def image_options():
    c = canvas()
    for y in (4, 8, 12):
        for x in range(2, 14):
            c[y][x] = DARK
    for y, x in ((4, 5), (8, 10), (12, 7)):
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                c[y + dy][x + dx] = DARK
    return c


def highlights():
    c = canvas()
    for y in range(5, 11):
        for x in range(2, 14):
            c[y][x] = (220, 40, 40, 200)
    return c


def guides():
    c = canvas()
    for i in range(SIZE):
        c[1][i] = c[i][1] = DARK
    for i in range(3, SIZE):
        c[i][9] = (40, 80, 220, 255)
        c[7][i] = (40, 80, 220, 255)
    return c


def record(letter, selected):
    c = canvas()
    fill = (40, 80, 220, 255) if selected else DARK
    shapes = {
        "A": [(3, 12, 7, 3), (7, 3, 12, 12), (5, 8, 10, 8)],
        "B": [(4, 3, 4, 12), (4, 3, 10, 3), (4, 8, 10, 8), (4, 12, 10, 12), (11, 4, 11, 7), (11, 9, 11, 11)],
    }
    for x0, y0, x1, y1 in shapes[letter]:
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            c[y][x] = fill
    return c


def disc(colour):
    c = canvas()
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.2**2:
                c[y][x] = colour
    return c


def conflict():
    c = disc((220, 40, 40, 255))
    for y in list(range(3, 10)) + [11, 12]:
        c[y][7] = c[y][8] = (255, 255, 255, 255)
    return c


def successful():
    c = disc((40, 160, 60, 255))
    for x0, y0, x1, y1 in [(4, 8, 7, 11), (7, 11, 12, 5)]:
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            c[y][x] = c[y - 1][x] = (255, 255, 255, 255)
    return c


def instructions():
    c = disc((40, 80, 220, 255))
    for y in [3, 4] + list(range(6, 13)):
        c[y][7] = c[y][8] = (255, 255, 255, 255)
    return c


def field_help(open_panel, pressed):
    """A question mark in a ring; filled blue while the help panel is open, darker while pressed."""
    shade = 0.7 if pressed else 1.0
    ring = tuple(round(v * shade) for v in ((40, 80, 220) if open_panel else (60, 60, 60))) + (255,)
    mark = (255, 255, 255, 255) if open_panel else ring
    c = canvas()
    for y in range(SIZE):
        for x in range(SIZE):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 7.2**2 and (open_panel or d >= 5.8**2):
                c[y][x] = ring
    for x, y in ((6, 4), (7, 3), (8, 3), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8), (7, 10), (7, 11)):
        c[y][x] = mark
    return c


def pencil():
    c = canvas()
    body = (230, 170, 40, 255)
    for s in range(3, 13):
        x, y = s, 15 - s
        for dx, dy in ((0, 0), (1, 0), (0, -1), (1, -1), (-1, 0)):
            c[y + dy][x + dx] = body if s > 4 else DARK
    for x, y in ((12, 2), (13, 2), (13, 3), (14, 3), (13, 1)):
        c[y][x] = (220, 120, 140, 255)
    return c


def triangle():
    c = canvas()
    for x in range(5, 12):
        half = 11 - x
        for y in range(8 - half, 8 + half + 1):
            c[y][x] = DARK
    return c


ICONS = {
    "IconHighContrast": high_contrast(),
    "IconImageOptions": image_options(),
    "IconHighlights": highlights(),
    "IconGuides": guides(),
    "Icon_Record_Highlights_A_Normal": record("A", False),
    "Icon_Record_Highlights_A_Selected": record("A", True),
    "Icon_Record_Highlights_B_Normal": record("B", False),
    "Icon_Record_Highlights_B_Selected": record("B", True),
    "Icon_Arbitration_Conflict": conflict(),
    "Icon_Arbitration_Successful": successful(),
    "Icon_Pencil": pencil(),
    "Icon_Triangle": triangle(),
    "Instructions": instructions(),
    "FieldHelp_Active_1": field_help(False, False),
    "FieldHelp_Inactive_1": field_help(False, True),
    "FieldHelp_Active_2": field_help(True, False),
    "FieldHelp_Inactive_2": field_help(True, True),
}

if __name__ == "__main__":
    folder = Path(__file__).resolve().parent
    for name, pixels in ICONS.items():
        (folder / f"{name}.png").write_bytes(png(pixels))
