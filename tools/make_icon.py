#!/usr/bin/env python3
"""Draws Grelk's application icon, a small plot panel with a sine, and writes it as an .ico file.

The file holds nine images: 48, 32 and 16 pixels square, each at 4 bpp (16-entry palette), 8 bpp
(256-entry palette) and 24 bpp, each with its AND mask. Every size is drawn for itself rather than
scaled, so the curve stays one clear line at 16 pixels. Standard library only, and the same bytes
on every run and every machine.

    tools/make_icon.py [OUTPUT]     write the icon (default: res/Grelk.ico beside this tool)
    tools/make_icon.py --check ICO  exit 1 unless ICO holds exactly what this tool writes
"""
import math
import os
import struct
import sys

# The icon's own colours as (red, green, blue): a plot panel in light brown and mid blue, as
# the panel looked when the icon was drawn. The icon is a picture of its own, built into
# Grelk.exe from res/Grelk.ico: it does not follow the panel's colours by itself, and a new
# colour here is a new picture (run this tool and commit the icon).
FRAME = (200, 150, 100)
PLOT = (70, 150, 230)
CURVE = (0, 0, 0)

SIZES = (48, 32, 16)
DEPTHS = (4, 8, 24)

# Each pixel of the plot area is sampled on an 8 x 8 grid; the share of samples inside the
# stroke (0..64) blends the curve into the plot colour.
GRID = 8
FULL = GRID * GRID

# 8 bpp palette: black first (also the colour under transparent pixels), the frame, then the
# plot colour darkening to the curve in sixteen steps; the rest of the 256 entries stay black.
SHADES = 16


def sine(x):
    """sin(x) from plain arithmetic: libm's sin may differ in its last bit between systems,
    which could flip a sample and change the file."""
    x = math.fmod(x, 2 * math.pi)
    if x > math.pi:
        x -= 2 * math.pi
    elif x < -math.pi:
        x += 2 * math.pi
    term, total, n = x, x, 1
    while n < 29:  # |x| <= pi: the series has converged to the last bit by x^29
        term = -term * x * x / ((n + 1) * (n + 2))
        total += term
        n += 2
    return total


class Layout:
    """Where the panel, its plot area and the curve sit in a square of `size` pixels."""

    def __init__(self, size):
        self.size = size
        margin = size // 16                # transparent rows above and below the panel
        border = max(2, size // 10)        # 4, 3 and 2 pixels
        self.panel = (0, margin, size, size - margin)  # left, top, right, bottom (exclusive)
        self.plot = (border, margin + border, size - border, size - margin - border)
        left, top, right, bottom = self.plot
        self.stroke = {48: 2.2, 32: 1.7, 16: 1.2}[size]
        # One period from the left edge of the plot area to its right edge, clear of the border.
        self.mid = (top + bottom) / 2
        self.amp = (bottom - top) / 2 - self.stroke / 2 - 0.6
        steps = (right - left) * 8
        self.points = [(left + (right - left) * i / steps,
                        self.mid - self.amp * sine(2 * math.pi * i / steps))
                       for i in range(steps + 1)]


def near_segment(px, py, a, b, r2):
    """True if (px, py) lies within sqrt(r2) of the segment a-b."""
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return ex * ex + ey * ey <= r2


def coverage(layout, x, y):
    """How many of the pixel's 64 samples lie inside the stroke."""
    half = layout.stroke / 2
    segments = [(a, b) for a, b in zip(layout.points, layout.points[1:])
                if b[0] >= x - half and a[0] <= x + 1 + half
                and min(a[1], b[1]) <= y + 1 + half and max(a[1], b[1]) >= y - half]
    if not segments:
        return 0
    r2 = half * half
    count = 0
    for j in range(GRID):
        py = y + (j + 0.5) / GRID
        for i in range(GRID):
            px = x + (i + 0.5) / GRID
            if any(near_segment(px, py, a, b, r2) for a, b in segments):
                count += 1
    return count


def draw(size):
    """The picture as rows of cells, top row first: None (transparent), 'frame' or a stroke
    coverage 0..64 inside the plot area."""
    layout = Layout(size)
    pl, pt, pr, pb = layout.panel
    ql, qt, qr, qb = layout.plot
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if not (pl <= x < pr and pt <= y < pb):
                row.append(None)
            elif not (ql <= x < qr and qt <= y < qb):
                row.append('frame')
            else:
                row.append(coverage(layout, x, y))
        rows.append(row)
    return rows


def blend(covered):
    """The plot colour darkened toward the curve by `covered` samples of 64, rounded."""
    return tuple((p * (FULL - covered) + c * covered + FULL // 2) // FULL
                 for p, c in zip(PLOT, CURVE))


def palette_for(bpp):
    """The palette and the mapping from a cell to its index, for 4 and 8 bpp."""
    if bpp == 4:
        # Sixteen colours are too few to blend: the curve takes every pixel it half covers.
        colours = [CURVE, FRAME, PLOT] + [(0, 0, 0)] * 13
        return colours, lambda c: 1 if c == 'frame' else (0 if 2 * c >= FULL else 2)
    colours = [CURVE, FRAME] + [blend(FULL * s // SHADES) for s in range(SHADES)]
    colours += [(0, 0, 0)] * (256 - len(colours))

    def index(c):
        if c == 'frame':
            return 1
        shade = (c * SHADES + FULL // 2) // FULL
        return 0 if shade == SHADES else 2 + shade
    return colours, index


def colour_of(cell):
    if cell is None:
        return (0, 0, 0)
    if cell == 'frame':
        return FRAME
    return blend(cell)


def stride(bits):
    """Bytes in a bitmap row of `bits` bits: rows are padded to whole 32-bit words."""
    return (bits + 31) // 32 * 4


def encode(rows, bpp):
    """One icon image: BITMAPINFOHEADER (height doubled for the mask), palette, colour bitmap and
    AND mask, both bottom row first."""
    size = len(rows)
    colour = bytearray()
    palette = b''
    if bpp == 24:
        for row in reversed(rows):
            line = bytearray()
            for cell in row:
                r, g, b = colour_of(cell)
                line += bytes((b, g, r))
            colour += line.ljust(stride(size * 24), b'\0')
    else:
        colours, index = palette_for(bpp)
        palette = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
        for row in reversed(rows):
            values = [0 if cell is None else index(cell) for cell in row]
            if bpp == 4:
                line = bytes(values[i] << 4 | values[i + 1] for i in range(0, size, 2))
            else:
                line = bytes(values)
            colour += line.ljust(stride(size * bpp), b'\0')
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(size // 8)
        for x, cell in enumerate(row):
            if cell is None:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line.ljust(stride(size), b'\0')
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bpp, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + palette + bytes(colour) + bytes(mask)


def build_icon():
    images = []
    for size in SIZES:
        rows = draw(size)
        for bpp in DEPTHS:
            images.append((size, bpp, encode(rows, bpp)))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b''
    for size, bpp, data in images:
        colours = 16 if bpp == 4 else 0  # 0 stands for 256 or more
        entries += struct.pack('<BBBBHHII', size, size, colours, 0, 1, bpp, len(data), offset)
        offset += len(data)
    return directory + entries + b''.join(data for _, _, data in images)


def main(argv):
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'res', 'Grelk.ico')
    if len(argv) == 3 and argv[1] == '--check':
        with open(argv[2], 'rb') as f:
            if f.read() != build_icon():
                print(f'{argv[2]} differs from what tools/make_icon.py draws: run it again')
                return 1
        return 0
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith('-')):
        print('usage: make_icon.py [OUTPUT] | --check ICO', file=sys.stderr)
        return 2
    path = argv[1] if len(argv) == 2 else os.path.normpath(default)
    with open(path, 'wb') as f:
        f.write(build_icon())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
