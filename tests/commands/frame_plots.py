#!/usr/bin/env python3
"""Whether a screenshot of Grelk's window shows each frame's panel filled and carrying its plot,
at whatever scale the dialog was laid out:

  frame_plots.py SHOT LEFT TOP DPI     the frames of the layout at DPI (96, 144 or 192)
  frame_plots.py SHOT LEFT TOP NAME=X,Y,WIDTH,HEIGHT...
  frame_plots.py client-size DPI      prints the layout's client size at DPI, "WIDTH HEIGHT"

SHOT is an image of the window, LEFT and TOP where the dialog's client area starts in it, and
each frame is given by its client rectangle in the client area, or taken from LAYOUTS. For each frame, inside its
etched edge (2 pixels) and the panel's 4-pixel border:
- every pixel of the plot area is the panel's blue or the plot's black: nothing else drawn there,
  and no blend of a picture stretched from another size;
- every column and every row of the plot area holds a black pixel (or one just right of or
  below the area): a plot fitted to the area, a continuous line from its least to its greatest
  x and y, reaches all of it;
- the border between the edge and the plot area is the panel's light brown, but for the plot's
  last pixels, which may fall one pixel right of or below the plot area;
- in the frame named spiral, the line is one pixel wide: the row through the middle of the plot
  area and the two above it cross the spiral where it runs upright, once for each of its 20
  half-turns (at t = k pi, on y = 0, a few pixels below the middle: the spiral reaches higher
  than low), and each crossing is a single black pixel, as at 96 dpi (a picture stretched from
  another scale doubles or blends them).
Prints one line per frame, "ok: NAME ..." or "FAILED: NAME ..." with what is wrong, and exits 1
if any frame fails.
"""
import os
import re
import subprocess
import sys

import numpy


def panel_style(path=os.path.join(os.path.dirname(__file__), '..', '..', 'plot', 'PanelStyle.h')):
    """The panel's plot area and border colours and its inset, read from the program's own header,
    where they are stated once."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    colour = {name: tuple(int(v) for v in values.split(','))
              for name, values in re.findall(r'constexpr Colour (k\w+) = \{([0-9, ]+)\};', text)}
    return colour['kPlotArea'], colour['kBorder'], int(re.search(r'constexpr int kInset = ([0-9]+);', text).group(1))


# The layout at each scale, worked out by hand (tests/dialogs/test_DialogScale.cpp), for the tests
# of the commands: the client size, and each frame's client rectangle in the client area
# (x,y,width,height), the template's dialog units times Tahoma's base units (6 x 13, 9 x 19,
# 12 x 25) over 4 and 8, rounded.
# clang-format off
LAYOUTS = {
    96:  ((1167,  652), 'sine=720,68,432,176 spiral=720,254,432,185 walk=720,449,432,185 large=9,68,702,566'),
    144: ((1751,  952), 'sine=1080,100,648,257 spiral=1080,371,648,271 walk=1080,656,648,271 large=14,100,1053,827'),
    192: ((2334, 1253), 'sine=1440,131,864,338 spiral=1440,488,864,356 walk=1440,863,864,356 large=18,131,1404,1088'),
}
# clang-format on

# The panel's colours and border, the etched edge's width, and the pen.
BLUE, BROWN, INSET = panel_style()
BLACK, EDGE = (0, 0, 0), 2


def load(path):
    """The image as an array of rows of RGB pixels, read through ImageMagick as a binary PPM."""
    data = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True, check=True).stdout
    magic, width, height, maximum, pixels = data.split(maxsplit=4)
    if magic != b'P6' or maximum != b'255':
        raise ValueError(f'{path}: not an 8-bit image')
    return numpy.frombuffer(pixels, numpy.uint8, int(width) * int(height) * 3).reshape(int(height), int(width), 3)


def faults(image, left, top, frame):
    """What is wrong with one frame, as a list of short phrases; empty if nothing."""
    height, width = image.shape[:2]
    x0, y0, w, h = frame
    if left + x0 + w > width or top + y0 + h > height or min(left + x0, top + y0) < 0:
        return [f'the frame at {x0},{y0} ({w} x {h}) lies outside the {width} x {height} image']
    panel = image[top + y0:top + y0 + h, left + x0:left + x0 + w]
    blue, brown, black = ((panel == colour).all(axis=2) for colour in (BLUE, BROWN, BLACK))
    found = []

    def first(where, what):
        j, i = numpy.argwhere(where)[0]
        return f'{numpy.count_nonzero(where)} pixels of {what} (first {tuple(panel[j, i])} at {i},{j})'

    # The plot area, and with it the column right of it and the row below it, where the plot's
    # last pixels may fall (the greatest x and y map to the area's right and bottom edges).
    area = numpy.zeros((h, w), bool)
    area[INSET:h - INSET, INSET:w - INSET] = True
    reach = numpy.zeros((h, w), bool)
    reach[INSET:h - INSET + 1, INSET:w - INSET + 1] = True
    if (area & ~blue & ~black).any():
        found.append(first(area & ~blue & ~black, 'the plot area neither blue nor black'))
    plot = black & reach
    empty_columns = numpy.count_nonzero(~plot.any(axis=0)[INSET:w - INSET])
    empty_rows = numpy.count_nonzero(~plot.any(axis=1)[INSET:h - INSET])
    if empty_columns or empty_rows:
        found.append(f'{empty_columns} columns and {empty_rows} rows of the plot area without the plot')
    border = numpy.zeros((h, w), bool)
    border[EDGE:h - EDGE, EDGE:w - EDGE] = True
    border &= ~area
    spill = black & reach
    if (border & ~brown & ~spill).any():
        found.append(first(border & ~brown & ~spill, 'the border not light brown'))
    return found


# The spiral's half-turns (t from 0 to 20 pi), each crossing the rows through its middle once.
SPIRAL_CROSSINGS = 20


def line_faults(image, left, top, frame):
    """What is wrong with the spiral's line across the rows through its middle."""
    x0, y0, w, h = frame
    area = image[top + y0 + INSET:top + y0 + h - INSET, left + x0 + INSET:left + x0 + w - INSET]
    black = (area == BLACK).all(axis=2)
    middle = black.shape[0] // 2
    found = []
    for row in range(middle - 2, middle + 1):
        edges = numpy.flatnonzero(numpy.diff(numpy.concatenate(([0], black[row].astype(int), [0]))))
        runs = edges[1::2] - edges[0::2]
        if len(runs) != SPIRAL_CROSSINGS or (runs != 1).any():
            found.append(f'row {row} of the plot area crosses the line {len(runs)} times (expected '
                         f'{SPIRAL_CROSSINGS}), {sorted(set(runs.tolist()))} pixels wide (expected [1])')
    return found


def main(argv):
    if len(argv) == 2 and argv[0] == 'client-size' and argv[1].isdigit() and int(argv[1]) in LAYOUTS:
        print(*LAYOUTS[int(argv[1])][0])
        return 0
    if len(argv) < 4 or (len(argv) == 4 and argv[3].isdigit() and int(argv[3]) not in LAYOUTS):
        print(__doc__, file=sys.stderr)
        return 2
    image = load(argv[0])
    left, top = int(argv[1]), int(argv[2])
    frames = LAYOUTS[int(argv[3])][1].split() if argv[3].isdigit() else argv[3:]
    failed = False
    for given in frames:
        name, _, rect = given.partition('=')
        frame = tuple(int(n) for n in rect.split(','))
        found = faults(image, left, top, frame)
        if name == 'spiral':
            found += line_faults(image, left, top, frame)
        failed = failed or bool(found)
        what = f'{name} at {frame[0]},{frame[1]} ({frame[2]} x {frame[3]})'
        print(f'FAILED: {what}: ' + '; '.join(found) if found else f'ok: {what}: filled, carrying its plot'
              + (', its line one pixel wide' if name == 'spiral' else ''))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
