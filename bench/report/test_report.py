#!/usr/bin/python3
"""report.py's verdicts: the samples of a quick run (testdata/, each series cut to three samples)
pass, missed targets and all; each fault planted in them fails the report with exit status 1,
after the whole table, on a FAILED line that names it."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ("grelk.tsv", "launch.tsv", "cairo.tsv", "peers.tsv")


def set_note(key, text):
    return lambda fields: ["note", key, text] if fields[:2] == ["note", key] else fields


def drop(kind, key):
    return lambda fields: None if fields[:2] == [kind, key] else fields


def no_values(key):
    return lambda fields: fields[:3] if fields[:2] == ["sample", key] else fields


def replace_value(key, value):
    return lambda fields: fields[:3] + [value] + fields[4:] if fields[:2] == ["sample", key] else fields


def append(line):
    return lambda fields: fields if fields != ["<end>"] else line.split("\t")


# case | file | edit of each line (None drops it) | what the FAILED lines must name
# clang-format off
CASES = [
    ("the frames elsewhere", "grelk.tsv",
     set_note("check.layout", "NO: the frames are not where the layout has them"),
     ["check.layout: NO: the frames are not where the layout has them"]),
    ("two paints for one invalidation", "grelk.tsv", set_note("check.live_paint_runs_once", "NO"),
     ["check.live_paint_runs_once: NO"]),
    ("the floor's ties the other way", "grelk.tsv",
     set_note("check.floor_vs_gdi", "1426 of 633204 pixels differ; line pixels: GDI 28538, floor 28538"),
     ["check.floor_vs_gdi: 1426 of 633204 pixels differ"]),
    ("the present step a row low", "grelk.tsv",
     set_note("check.floor_present", "46441 of 633204 pixels differ; line pixels: floor 28538, on screen 28310"),
     ["check.floor_present: 46441 of 633204"]),
    ("one pixel off on bare GDI", "grelk.tsv",
     set_note("check.bare_gdi_vs_grelk", "1 of 633204 pixels differ; line pixels: Grelk 22454, bare GDI 22455"),
     ["check.bare_gdi_vs_grelk: 1 of 633204"]),
    ("Cairo's cosine left out", "cairo.tsv", set_note("lines.near.grelk", "97.70"),
     ["check.cairo_vs_grelk: ", "97.7 % of Grelk's", "the same lines: NO"]),
    ("a pixel check missing", "grelk.tsv", drop("note", "check.floor_present"),
     ["check.floor_present: missing"]),
    ("Cairo's line count missing", "cairo.tsv", drop("note", "lines.cairo"),
     ["check.cairo_vs_grelk: missing"]),
    ("a series missing", "grelk.tsv", drop("sample", "paint.drawing.floor"),
     ["no samples: native floor, drawing only: same fills and lines, no GDI"]),
    ("a peer's scaling missing", "cairo.tsv", drop("sample", "scaling.cairo.runs.10000"),
     ["no samples: Cairo, paths of 64 segments, 1e+04 samples"]),
    ("a series without samples", "launch.tsv", no_values("launch.grelk"),
     ["no samples: Grelk.exe until its four frames show the complete paint"]),
    ("a sample that is no number", "peers.tsv", replace_value("peer.matplotlib", "nan?"),
     ["peers.tsv, line ", "a sample that is not a number", "no samples: matplotlib"]),
    ("an error logged by the paint benchmark", "grelk.tsv",
     append("note\terror\tthe dialog's frames could not be found"),
     ["ERROR in grelk.tsv: the dialog's frames could not be found"]),
    ("an error logged by the launch benchmark", "launch.tsv",
     append("note\terror\tGrelk.exe showed no complete paint within 20 s"),
     ["ERROR in launch.tsv: Grelk.exe showed no complete paint within 20 s"]),
]
# clang-format on


class ReportVerdicts(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.restore()

    def restore(self):
        for name in FILES:
            shutil.copy(os.path.join(HERE, "testdata", name), self.work.name)

    def tearDown(self):
        self.work.cleanup()

    def edit(self, name, change):
        path = os.path.join(self.work.name, name)
        with open(path, encoding="utf-8") as f:
            lines = [line.split("\t") for line in f.read().splitlines()] + [["<end>"]]
        edited = [change(fields) for fields in lines]
        with open(path, "w", encoding="utf-8") as f:
            f.writelines("\t".join(fields) + "\n" for fields in edited
                         if fields is not None and fields != ["<end>"])
        self.assertNotEqual(edited, lines, "the edit changed nothing")

    def report(self, files=FILES):
        paths = [os.path.join(self.work.name, name) for name in files]
        result = subprocess.run([sys.executable, "-B", os.path.join(HERE, "report.py")] + paths,
                                capture_output=True, text=True)
        self.assertEqual(result.stderr, "")
        lines = result.stdout.splitlines()
        self.assertTrue(lines[1].startswith("figure "), lines[:2])
        failed = [line for line in lines if line.startswith("FAILED: ")]
        self.assertEqual(lines[len(lines) - len(failed):], failed, "FAILED lines not at the end")
        return result.returncode, lines, failed

    def test_a_quick_run_passes_with_its_missed_targets(self):
        status, lines, failed = self.report()
        self.assertEqual((status, failed), (0, []))
        missed = [line for line in lines if line.endswith("  NO")]
        self.assertNotEqual(missed, [], "the quick run missed a target: this input should show it")
        self.assertIn("check.cairo_vs_grelk: line pixels of the first walk: Cairo 26000, Grelk 22454 "
                      "(+15.8 %); 100.0 % of Grelk's within one pixel of Cairo's, 100.0 % of Cairo's "
                      "within one pixel of Grelk's; the same lines: yes", lines)

    def test_each_fault_fails_the_report_and_is_named(self):
        for name, file, change, named in CASES:
            with self.subTest(name):
                self.restore()
                self.edit(file, change)
                status, _, failed = self.report()
                self.assertEqual(status, 1, failed)
                for words in named:
                    self.assertTrue(any(words in line for line in failed), (words, failed))

    def test_a_missing_file_fails_the_report(self):
        os.remove(os.path.join(self.work.name, "cairo.tsv"))
        status, _, failed = self.report()
        self.assertEqual(status, 1)
        self.assertIn("FAILED: cairo.tsv cannot be read: No such file or directory", failed)
        self.assertIn("FAILED: no samples: Cairo ?, native C++, image surface, no antialiasing", failed)


if __name__ == "__main__":
    unittest.main()
