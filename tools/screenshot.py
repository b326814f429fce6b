#!/usr/bin/env python3
"""Holds a screenshot of Grelk's window, as the headless run command takes it, to docs/grelk.png.

  screenshot.py compare SHOT [REFERENCE] [--wine VERSION]
      exits 0 if SHOT shows what must equal REFERENCE (default docs/grelk.png), 1 if not, and says
      what it compared and what differs
  screenshot.py drawn-here [--wine VERSION]
      exits 0 if the running Wine drew docs/grelk.png, 1 if another did; prints both
  screenshot.py caption-rows WIDTH HEIGHT
      prints how many rows of a window of WIDTH x HEIGHT lie above its client area (the frame's
      top edge and the caption), the client area being docs/grelk.png's size

REFERENCE's note (REFERENCE with .txt for .png: docs/grelk.txt) names the Wine that drew it and
where the dialog's client area is in it. Under that same Wine the whole window must be equal,
caption and frame too. Under another Wine (VERSION, default what `wine64 --version` prints) only
the client area must be: the caption's height and the frame are Wine's own and differ between
versions. A frame is as wide on the left, right and bottom, so the client
area's place in SHOT follows from SHOT's size and the client area's size.

PNG files are read here (8-bit samples, or a palette of 1 to 8 bits, not interlaced: what
ImageMagick's import writes), so that no ImageMagick version's output format matters.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
REFERENCE = os.path.join(ROOT, 'docs', 'grelk.png')


class Image:
    """Pixels as (r, g, b) rows."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def crop(self, x, y, width, height):
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise ValueError(f'{width} x {height} at ({x}, {y}) is not inside the picture of '
                             f'{self.width} x {self.height}')
        return Image(width, height, [row[x:x + width] for row in self.rows[y:y + height]])

    def differing(self, other):
        """The number of pixels in which two pictures of the same size differ."""
        return sum(a != b for mine, theirs in zip(self.rows, other.rows)
                   for a, b in zip(mine, theirs))


def _unfilter(data, width, height, bpp):
    stride = (width * round(bpp * 8) + 7) // 8
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = data[i], bytearray(data[i + 1:i + 1 + stride])
        i += 1 + stride
        step = max(1, int(bpp))
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError(f'unknown PNG filter {kind}')
        rows.append(bytes(line))
        previous = line
    return rows


def read_png(data):
    """An Image from the bytes of a PNG file."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    i, chunks, idat = 8, {}, []
    while i < len(data):
        length, kind = struct.unpack('>I4s', data[i:i + 8])
        body = data[i + 8:i + 8 + length]
        if kind == b'IDAT':
            idat.append(body)
        else:
            chunks.setdefault(kind, body)
        i += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunks[b'IHDR'])
    if interlace:
        raise ValueError('interlaced PNG files are not read')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if depth != 8 and not (colour == 3 and depth in (1, 2, 4)):
        raise ValueError(f'PNG files of {depth}-bit samples (colour type {colour}) are not read')
    bpp = channels * depth / 8
    rows = _unfilter(zlib.decompress(b''.join(idat)), width, height, bpp)
    palette = chunks.get(b'PLTE', b'')
    out = []
    for row in rows:
        if colour == 3:
            per = 8 // depth
            indices = [(row[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            out.append([tuple(palette[3 * k:3 * k + 3]) for k in indices])
        elif colour in (0, 4):
            out.append([(row[x * channels],) * 3 for x in range(width)])
        else:
            out.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
    return Image(width, height, out)


def read_note(text):
    """(wine, (width, height, x, y)) of a picture's note: the Wine that drew it, and where the
    client area is in it."""
    wine = re.search(r'^wine:\s*(\S+)', text, re.M)
    client = re.search(r'^client:\s*(\d+)x(\d+)\+(\d+)\+(\d+)', text, re.M)
    if not wine or not client:
        raise ValueError('the note names no "wine:" or no "client: WxH+X+Y"')
    return wine.group(1), tuple(int(n) for n in client.groups())


def client_in(image, width, height):
    """(x, y) of a client area of WIDTH x HEIGHT in a picture of a whole window: the frame is as
    wide on the left, the right and the bottom; the caption takes the rest above."""
    border = (image.width - width) // 2
    if border < 0 or (image.width - width) % 2 or image.height - height - border < border:
        raise ValueError(f'a window of {image.width} x {image.height} cannot hold a client area '
                         f'of {width} x {height} in a frame as wide on three sides')
    return border, image.height - height - border


def compare(shot, reference, note, wine):
    """(equal, [lines saying what was compared and what differs])."""
    drawn_by, (width, height, x, y) = read_note(note)
    lines = []
    if wine == drawn_by:
        if (shot.width, shot.height) != (reference.width, reference.height):
            return False, [f'under {wine}, which drew the reference too, the window is '
                           f'{shot.width} x {shot.height}, not {reference.width} x '
                           f'{reference.height}']
        differ = shot.differing(reference)
        lines.append(f'under {wine}, which drew the reference too: the whole window compared, '
                     f'{differ} pixels differ')
        return differ == 0, lines
    sx, sy = client_in(shot, width, height)
    differ = shot.crop(sx, sy, width, height).differing(reference.crop(x, y, width, height))
    lines.append(f'under {wine}, the reference drawn by {drawn_by}: the window is {shot.width} x '
                 f'{shot.height} here, {reference.width} x {reference.height} there (the caption '
                 f'and frame are Wine\'s own and differ between versions); the client areas of '
                 f'{width} x {height} compared, {differ} pixels differ')
    return differ == 0, lines


def running_wine():
    """The Wine version that wine64 reports, e.g. wine-10.0."""
    out = subprocess.run(['/usr/lib/wine/wine64', '--version'], capture_output=True, text=True,
                         env=dict(os.environ, WINEDEBUG='-all'))
    return out.stdout.split()[0] if out.stdout.split() else 'unknown'


def note_path(reference):
    return re.sub(r'\.png$', '', reference) + '.txt'


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    c = sub.add_parser('compare')
    c.add_argument('shot')
    c.add_argument('reference', nargs='?', default=REFERENCE)
    c.add_argument('--wine')
    sub.add_parser('drawn-here').add_argument('--wine')
    rows = sub.add_parser('caption-rows')
    rows.add_argument('width', type=int)
    rows.add_argument('height', type=int)
    args = parser.parse_args(argv)
    try:
        if args.command != 'compare':
            with open(note_path(REFERENCE)) as f:
                drawn_by, (width, height, _, _) = read_note(f.read())
        if args.command == 'drawn-here':
            wine = args.wine or running_wine()
            print(f'docs/grelk.png was drawn by {drawn_by}; this is {wine}')
            return 0 if wine == drawn_by else 1
        if args.command == 'caption-rows':
            print(client_in(Image(args.width, args.height, []), width, height)[1])
            return 0
        with open(args.shot, 'rb') as f:
            shot = read_png(f.read())
        with open(args.reference, 'rb') as f:
            reference = read_png(f.read())
        with open(note_path(args.reference)) as f:
            note = f.read()
        equal, lines = compare(shot, reference, note, args.wine or running_wine())
    except (OSError, ValueError, KeyError) as error:
        print(f'screenshot.py: {error}', file=sys.stderr)
        return 2
    for line in lines:
        print(line)
    return 0 if equal else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
