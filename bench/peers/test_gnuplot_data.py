#!/usr/bin/python3
"""gnuplot and matplotlib draw the same doubles: a file in the series files' format (written
here, as bench/paint/WriteSeriesFiles.h lays them out) is read back by gnuplot itself through the
data source the paints use, and by peers.read_series, which feeds matplotlib; both must give
exactly the doubles written."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402

# Doubles that a wrong width, byte order or rounding would change: a step that is not a binary
# fraction, the smallest subnormal, a negative zero, 2^53 + 2 (past float's 24 bits), large and
# small exponents, and the demo's kind of values.
SAMPLES = [(0.0, 0.0), (0.1, -0.0), (5e-324, -1.0), (9007199254740994.0, 1e300),
           (-2.5e-300, 3.141592653589793), (0.0188495556, 0.018848439403857), (-17.0, 42.0)]


def read_back(source):
    """Every (x, y) gnuplot reads from `source` (a peers.gnuplot_source), printed exactly."""
    using = " using 1:2"
    if not source.endswith(using):
        raise AssertionError("unexpected data source: " + source)
    collect = " using (s = s.sprintf('%.17g %.17g', $1, $2).\"\\n\", $1):2"
    script = "s = ''\nset table '/dev/null'\nplot %s with table\nunset table\nprint s\n" % (
        source[:-len(using)] + collect)
    out = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=True)
    return [tuple(float(v) for v in line.split()) for line in out.stderr.splitlines() if line]


class SeriesFiles(unittest.TestCase):
    def test_gnuplot_and_matplotlib_read_the_doubles_written(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "series.bin")
            with open(path, "wb") as f:
                f.write(b"".join(struct.pack("<dd", x, y) for x, y in SAMPLES))
            x, y = peers.read_series(path)
            readers = {"peers.read_series": list(zip(x.tolist(), y.tolist())),
                       "gnuplot": read_back(peers.gnuplot_source(path))}
            for reader, got in readers.items():
                with self.subTest(reader=reader):
                    # Compared as bits: -0.0 == 0.0 would hide a lost sign.
                    self.assertEqual([struct.pack("<dd", *p) for p in got],
                                     [struct.pack("<dd", *p) for p in SAMPLES])


if __name__ == "__main__":
    unittest.main()
