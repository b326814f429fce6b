#!/usr/bin/env python3
"""What Grelk's commands and tests take from one Wine version and not another, in one place.
Every other difference between Wine 8 (Debian 12) and Wine 10 (Debian 13) is measured from the
running system where it is needed (the caption's height from the window's size, for one).

  wine_facts.py layout-dpi DPI [--wine VERSION]
      prints the scale in dots per inch that Grelk is laid out at when DPI is asked for: DPI
      where this Wine (VERSION, default what `wine64 --version` prints) lays a program out at the
      prefix's scale, else 96
"""
import argparse
import os
import subprocess
import sys

WINE64 = '/usr/lib/wine/wine64'
DEFAULT_DPI = 96


def running_wine():
    """The Wine version that wine64 reports, e.g. wine-10.0."""
    out = subprocess.run([WINE64, '--version'], capture_output=True, text=True,
                         env=dict(os.environ, WINEDEBUG='-all'))
    return out.stdout.split()[0] if out.stdout.split() else 'unknown'


def lays_out_at_scale(wine_version):
    """Whether this Wine (as `wine64 --version` names it, e.g. wine-8.0) lays a program that
    declares no DPI awareness out at the prefix's LogPixels. Wine 8 does, from the dialog units
    and fonts: crisp. Wine 10 takes the same value but stretches such a program to it, and its
    layout then no longer matches the template's (measured at 144 dpi: a client area of
    1167 x 665 where 96 dpi gives 1167 x 652, drawn soft in a window of 1760 x 1045), so there
    Grelk stays at 96 dpi, crisp and as laid out."""
    digits = wine_version.removeprefix('wine-').split('.')[0]
    return not digits.isdigit() or int(digits) < 10


def layout_dpi(dpi, wine_version):
    """The scale Grelk is laid out at when `dpi` is asked for under `wine_version`."""
    return dpi if lays_out_at_scale(wine_version) else DEFAULT_DPI


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    layout = sub.add_parser('layout-dpi')
    layout.add_argument('dpi', type=int)
    layout.add_argument('--wine')
    args = parser.parse_args(argv)
    print(layout_dpi(args.dpi, args.wine or running_wine()))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
