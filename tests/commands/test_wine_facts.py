#!/usr/bin/env python3
"""tools/wine_facts.py: the scale Grelk is laid out at, by Wine version, as the run command and
the window-manager test take it."""
import os
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import wine_facts  # noqa: E402


class LayoutScale(unittest.TestCase):
    def test_by_version(self):
        # what wine64 --version says, the scale asked for, the scale Grelk is laid out at
        # clang-format off
        cases = [
            ('wine-8.0',   96,  96),
            ('wine-8.0',   144, 144),   # Debian 12: laid out at the scale, crisp
            ('wine-8.0',   192, 192),
            ('wine-10.0',  96,  96),
            ('wine-10.0',  144, 96),    # Debian 13: it would stretch Grelk; kept at 96
            ('wine-10.0',  192, 96),
            ('wine-11.2',  192, 96),    # later versions stretch as 10 does
        ]
        # clang-format on
        for version, asked, laid in cases:
            with self.subTest(version=version, asked=asked):
                self.assertEqual(wine_facts.layout_dpi(asked, version), laid)

    def test_the_command_line(self):
        out = subprocess.run([sys.executable, os.path.join(ROOT, 'tools', 'wine_facts.py'), 'layout-dpi', '192',
                              '--wine', 'wine-10.0'], capture_output=True, text=True, check=True)
        self.assertEqual(out.stdout, '96\n')


if __name__ == '__main__':
    unittest.main(verbosity=2)
