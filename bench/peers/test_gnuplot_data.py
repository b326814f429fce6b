#!/usr/bin/python3
"""gnuplot's data files for the peer benchmark hold exactly the series in memory: each file,
binary and text, is read back by gnuplot itself through the data source the paint uses."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402


def read_back(source):
    """Every (x, y) gnuplot reads from `source` (a gnuplot_file_source), printed exactly."""
    using = " using 1:2"
    if not source.endswith(using):
        raise AssertionError("unexpected data source: " + source)
    collect = " using (s = s.sprintf('%.17g %.17g', $1, $2).\"\\n\", $1):2"
    script = "s = ''\nset table '/dev/null'\nplot %s with table\nunset table\nprint s\n" % (
        source[:-len(using)] + collect)
    out = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=True)
    return [tuple(float(v) for v in line.split()) for line in out.stderr.splitlines() if line]


class GnuplotDataFiles(unittest.TestCase):
    def test_files_read_back_as_the_series_in_memory(self):
        sine, spiral = peers.sine_series(), peers.spiral_series()
        walks = peers.walks(2)
        expected = {"sine": list(zip(sine[0], sine[1])), "cosine": list(zip(sine[2], sine[3])),
                    "spiral": list(zip(*spiral)), "walk": list(zip(*walks[1]))}
        for kind in ("binary", "text"):
            with tempfile.TemporaryDirectory() as folder:
                # The second paint's sources: the walk must be that paint's, not the first's.
                sources = peers.write_paint_files(folder, kind, sine, spiral, walks)[1]
                self.assertEqual(sorted(sources), sorted(expected))
                for name, samples in expected.items():
                    with self.subTest(kind=kind, series=name):
                        self.assertEqual(read_back(sources[name]), samples)


if __name__ == "__main__":
    unittest.main()
