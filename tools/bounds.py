#!/usr/bin/env python3
"""The bounds of every wait, read from harness/bounds.txt (its header says what they are).

  bounds.py NAME    prints the bound NAME in seconds
"""
import os
import sys

TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'harness', 'bounds.txt')


def load(path=TABLE):
    """{name: seconds} of the table at `path`."""
    bounds = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            words = line.split()
            if words and not words[0].startswith('#'):
                bounds[words[0]] = int(words[1])
    return bounds


BOUNDS = load()


def main(argv):
    if len(argv) != 1 or argv[0] not in BOUNDS:
        print(f'usage: bounds.py {"|".join(BOUNDS)}', file=sys.stderr)
        return 2
    print(BOUNDS[argv[0]])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
