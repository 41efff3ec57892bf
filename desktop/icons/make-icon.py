#!/usr/bin/env python3
"""Draws the program's icon for the desktop's hicolor theme: a scalable SVG and
PNG files at the usual sizes, all from one list of shapes (a record page with
handwritten lines above a keying grid with one highlighted field).

Run it again after changing the drawing; only the Python standard library is
used. It writes hicolor/scalable/apps/quorvik.svg and
hicolor/<n>x<n>/apps/quorvik.png beside itself.
"""
import importlib.util
from pathlib import Path

NAME = "quorvik"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
CANVAS = 256  # the shapes' coordinate space

BLUE = (31, 95, 122, 255)
PAGE = (246, 238, 218, 255)
INK = (92, 64, 40, 255)
GRID = (31, 95, 122, 255)
FIELD = (232, 163, 61, 255)

# (x, y, width, height, corner radius, colour), painted in order.
SHAPES = [
    (8, 8, 240, 240, 44, BLUE),
    (52, 28, 152, 200, 10, PAGE),
    # handwritten lines
    (72, 54, 96, 10, 5, INK),
    (72, 76, 112, 10, 5, INK),
    (72, 98, 72, 10, 5, INK),
    # the keying grid: outline, rows, columns
    (68, 128, 120, 6, 0, GRID),
    (68, 202, 120, 6, 0, GRID),
    (68, 128, 6, 80, 0, GRID),
    (182, 128, 6, 80, 0, GRID),
    (68, 152, 120, 4, 0, GRID),
    (68, 178, 120, 4, 0, GRID),
    (110, 128, 4, 80, 0, GRID),
    (148, 128, 4, 80, 0, GRID),
    # the field being keyed
    (114, 156, 34, 22, 0, FIELD),
]


def inside(shape, x, y):
    sx, sy, w, h, r, _ = shape
    if x < sx or y < sy or x >= sx + w or y >= sy + h:
        return False
    if r == 0:
        return True
    cx = min(max(x, sx + r), sx + w - r)
    cy = min(max(y, sy + r), sy + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size, samples=4):
    """Each pixel is the average of samples x samples points, painted over
    each other in order (straight alpha, "over" composition)."""
    scale = CANVAS / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = None
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[5]
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += colour[3]
            n = samples * samples
            alpha = acc[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                # Colours are averaged over covered samples only (all opaque).
                covered = acc[3] / 255
                row.append(tuple(round(c / covered) for c in acc[:3]) + (round(alpha),))
        rows.append(row)
    return rows


def svg():
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{CANVAS}" height="{CANVAS}" '
             f'viewBox="0 0 {CANVAS} {CANVAS}">']
    for x, y, w, h, r, (red, green, blue, _) in SHAPES:
        corner = f' rx="{r}"' if r else ""
        lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}"{corner} '
                     f'fill="#{red:02x}{green:02x}{blue:02x}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def png_writer():
    """The PNG writer of the modes' small icons (resources/images/make-icons.py)."""
    source = Path(__file__).resolve().parents[2] / "resources" / "images" / "make-icons.py"
    spec = importlib.util.spec_from_file_location("make_icons", source)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.png


def main():
    png = png_writer()
    theme = Path(__file__).resolve().parent / "hicolor"
    scalable = theme / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / f"{NAME}.svg").write_text(svg(), encoding="utf-8")
    for size in SIZES:
        folder = theme / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{NAME}.png").write_bytes(png(render(size)))


if __name__ == "__main__":
    main()
