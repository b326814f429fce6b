#!/usr/bin/env python3
"""tools/screenshot.py, which holds the run command's screenshots to docs/grelk.png: PNG files of
each colour type and row filter read back to the pixels written; docs/grelk.png itself read, with
its note; and the verdicts: the whole window under the Wine that drew the reference, the client
area only under another, found from the window's size."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import screenshot  # noqa: E402

TOOL = os.path.join(ROOT, 'tools', 'screenshot.py')


def _chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def _filtered(raw, previous, kind, step):
    """One row's bytes under PNG filter KIND (the encoder's side, written out by hand)."""
    out = bytearray()
    for x, value in enumerate(raw):
        a = raw[x - step] if x >= step else 0
        b = previous[x]
        c = previous[x - step] if x >= step else 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        paeth = a if pa <= pb and pa <= pc else b if pb <= pc else c
        predictor = [0, a, b, (a + b) // 2, paeth][kind]
        out.append((value - predictor) & 255)
    return bytes(out)


def write_png(rows, colour, depth=8, palette=None, filters=(0,)):
    """A PNG of ROWS (lists of samples per pixel: index, grey, RGB or RGBA tuples), the rows
    filtered with FILTERS in turn."""
    height, width = len(rows), len(rows[0])
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    data, previous = b'', None
    for y, row in enumerate(rows):
        if depth < 8:
            bits = ''.join(format(v, f'0{depth}b') for v in row)
            bits += '0' * (-len(bits) % 8)
            raw = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
        else:
            raw = bytes(v for px in row for v in (px if isinstance(px, tuple) else (px,)))
        previous = previous or bytes(len(raw))
        kind = filters[y % len(filters)]
        data += bytes([kind]) + _filtered(raw, previous, kind, max(1, channels * depth // 8))
        previous = raw
    out = b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth,
                                                               colour, 0, 0, 0))
    if palette:
        out += _chunk(b'PLTE', bytes(v for rgb in palette for v in rgb))
    return out + _chunk(b'IDAT', zlib.compress(data)) + _chunk(b'IEND', b'')


# Six by three pixels of RGB that no filter leaves alone.
RGB_ROWS = [[((x * 40 + y * 7) % 256, (255 - x * 30) % 256, (x * y * 50) % 256) for x in range(6)]
            for y in range(3)]
PALETTE = [(10, 20, 30), (200, 100, 0), (0, 255, 128), (255, 255, 255)]
INDEX_ROWS = [[(x + y) % 4 for x in range(7)] for y in range(3)]


class ReadingPng(unittest.TestCase):
    def test_each_colour_type_and_filter(self):
        rgb = RGB_ROWS
        grey = [[(v[0],) * 3 for v in row] for row in rgb]
        indexed = [[PALETTE[i] for i in row] for row in INDEX_ROWS]
        # clang-format off
        cases = [
            ('RGB, no filter',        write_png(rgb, 2),                                     rgb),
            ('RGB, sub',              write_png(rgb, 2, filters=(1,)),                       rgb),
            ('RGB, up',               write_png(rgb, 2, filters=(2,)),                       rgb),
            ('RGB, average',          write_png(rgb, 2, filters=(3,)),                       rgb),
            ('RGB, Paeth',            write_png(rgb, 2, filters=(4,)),                       rgb),
            ('RGBA, Paeth and sub',   write_png([[p + (9,) for p in r] for r in rgb], 6,
                                                filters=(4, 1)),                             rgb),
            ('grey, average',         write_png([[p[0] for p in r] for r in rgb], 0,
                                                filters=(3,)),                               grey),
            ('palette, 8 bits',       write_png(INDEX_ROWS, 3, palette=PALETTE,
                                                filters=(1, 2, 4)),                          indexed),
            ('palette, 2 bits',       write_png(INDEX_ROWS, 3, 2, PALETTE, filters=(0, 2)), indexed),
        ]
        # clang-format on
        for name, data, expected in cases:
            with self.subTest(name):
                image = screenshot.read_png(data)
                self.assertEqual((image.width, image.height),
                                 (len(expected[0]), len(expected)))
                self.assertEqual(image.rows, [list(map(tuple, r)) for r in expected])

    def test_files_it_does_not_read_are_refused(self):
        interlaced = bytearray(write_png(RGB_ROWS, 2))
        interlaced[28] = 1  # the interlace byte of IHDR
        # clang-format off
        cases = [
            ('not a PNG',     b'GIF89a' + bytes(20),                 'not a PNG file'),
            ('16-bit',        write_png([[0]], 0)[:24] + b'\x10' + write_png([[0]], 0)[25:],
                                                                     '16-bit samples'),
            ('interlaced',    bytes(interlaced),                     'interlaced'),
        ]
        # clang-format on
        for name, data, said in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    screenshot.read_png(data)
                self.assertIn(said, str(raised.exception))

    def test_the_reference_and_its_note(self):
        with open(screenshot.REFERENCE, 'rb') as f:
            image = screenshot.read_png(f.read())
        with open(screenshot.note_path(screenshot.REFERENCE)) as f:
            wine, (width, height, x, y) = screenshot.read_note(f.read())
        self.assertRegex(wine, r'^wine-\d+\.\d+$')
        # The note's client area is where a frame as wide on three sides puts it.
        self.assertEqual(screenshot.client_in(image, width, height), (x, y))


def window(width, height, client, caption_colour, client_colour, border=3):
    """A window's picture: a frame BORDER wide on three sides, a caption above, and CLIENT
    (width, height) filled with CLIENT_COLOUR, one pixel of which is made odd at (5, 7)."""
    cw, ch = client
    top = height - ch - border
    rows = [[caption_colour] * width for _ in range(height)]
    for y in range(ch):
        for x in range(cw):
            rows[top + y][border + x] = client_colour
    rows[top + 7][border + 5] = (1, 2, 3)
    return screenshot.Image(width, height, rows)


NOTE = 'wine: wine-8.0\nclient: 20x10+3+8\n'


class Comparing(unittest.TestCase):
    def test_the_verdicts(self):
        reference = window(26, 21, (20, 10), (50, 150, 250), (240, 240, 240))
        taller = window(26, 28, (20, 10), (50, 150, 250), (240, 240, 240))
        grey_caption = window(26, 21, (20, 10), (128, 128, 128), (240, 240, 240))
        other_client = window(26, 28, (20, 10), (50, 150, 250), (240, 240, 241))
        # clang-format off
        cases = [
            ('the same picture, same Wine',            reference,    'wine-8.0',  True,  '0 pixels differ'),
            ('the same picture, another Wine',         reference,    'wine-10.0', True,  'client areas of 20 x 10'),
            ('a taller caption, another Wine',         taller,       'wine-10.0', True,  '26 x 28 here, 26 x 21 there'),
            ('a taller caption, same Wine',            taller,       'wine-8.0',  False, 'not 26 x 21'),
            ('an inactive caption, same Wine',         grey_caption, 'wine-8.0',  False, '346 pixels differ'),
            ('an inactive caption, another Wine',      grey_caption, 'wine-10.0', True,  '0 pixels differ'),
            ('another client area, another Wine',      other_client, 'wine-10.0', False, '199 pixels differ'),
        ]
        # clang-format on
        for name, shot, wine, equal, said in cases:
            with self.subTest(name):
                verdict, lines = screenshot.compare(shot, reference, NOTE, wine)
                self.assertEqual(verdict, equal, lines)
                self.assertIn(said, ' '.join(lines))

    def test_a_window_that_cannot_hold_the_client_area(self):
        # clang-format off
        cases = [
            ('narrower than the client area', (18, 30)),
            ('an odd frame width',            (25, 30)),
            ('too short for the frame',       (26, 12)),
        ]
        # clang-format on
        for name, (width, height) in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    screenshot.client_in(screenshot.Image(width, height, []), 20, 10)

    def test_the_command(self):
        with open(screenshot.REFERENCE, 'rb') as f:
            reference = f.read()
        with tempfile.TemporaryDirectory() as work:
            shot = os.path.join(work, 'shot.png')
            with open(shot, 'wb') as f:
                f.write(reference)
            note = screenshot.read_note(open(screenshot.note_path(screenshot.REFERENCE)).read())
            # clang-format off
            cases = [
                (['compare', shot, '--wine', note[0]],        0, 'whole window compared'),
                (['compare', shot, '--wine', 'wine-0.9'],     0, 'client areas'),
                (['compare', shot + '.missing'],              2, 'No such file'),
                (['drawn-here', '--wine', note[0]],           0, f'this is {note[0]}'),
                (['drawn-here', '--wine', 'wine-0.9'],        1, 'this is wine-0.9'),
                (['caption-rows', '1173', '684'],             0, '29'),
                (['caption-rows', '1173', '677'],             0, '22'),
                (['caption-rows', '1000', '677'],             2, 'cannot hold'),
            ]
            # clang-format on
            for argv, status, said in cases:
                with self.subTest(argv):
                    result = subprocess.run([sys.executable, '-B', TOOL] + argv,
                                            capture_output=True, text=True)
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                    self.assertIn(said, result.stdout + result.stderr)


if __name__ == '__main__':
    unittest.main()
