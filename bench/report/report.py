#!/usr/bin/python3
"""Reads the sample lines of grelk_bench.exe, grelk_launch.exe, the Cairo peer and peers.py and
prints the one table.

Every figure is the median of its samples with their 10th and 90th percentiles. A ratio of
two series timed in alternation (paint, parts, scaling) is taken sample by sample; a ratio
against a peer, timed in another process, over every pair of one sample of each.

The exit status is 1, after the table and with a FAILED line for each, when a pixel check failed
or is missing, a figure of the table has no samples, a benchmark logged an error, or a line could
not be read. A target that a figure misses is a figure, not a failure: it shows as "NO" under met.
"""
import argparse
import datetime
import os
import platform
import re
import sys


def quantile(values, q):
    """Linear interpolation between the closest ranks."""
    v = sorted(values)
    pos = (len(v) - 1) * q
    lo = int(pos)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (pos - lo)


def spread(values):
    return quantile(values, 0.1), quantile(values, 0.5), quantile(values, 0.9)


def read(paths):
    """The samples and notes of the files, and what went wrong: each benchmark's logged errors
    (the "error" note), a file that cannot be read, a sample that is not a number."""
    samples, notes, failures = {}, {}, []
    for path in paths:
        name = os.path.basename(path)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
        except OSError as e:
            failures.append("%s cannot be read: %s" % (name, e.strerror))
            continue
        for number, raw in enumerate(lines, 1):
            fields = raw.split("\t")
            if fields[0] == "sample" and len(fields) > 3:
                try:
                    samples[fields[1]] = [float(v) for v in fields[3:]]
                except ValueError:
                    failures.append("%s, line %d: a sample that is not a number: %s"
                                    % (name, number, raw))
            elif fields[0] == "note" and len(fields) >= 3:
                if fields[1] == "error":
                    failures.append("ERROR in %s: %s" % (name, fields[2]))
                notes[fields[1]] = fields[2]
    return samples, notes, failures


def pixels_agree(text):
    """A comparison of every pixel: "0 of N pixels differ; ..." """
    return re.match(r"0 of [0-9]+ pixels differ", text) is not None


# The pixel checks under the table, and what each says when it holds (bench/README.md, Checks).
# clang-format off
CHECKS = (
    ("check.layout",               lambda text: not text.startswith("NO")),
    ("check.live_paint_runs_once", lambda text: text == "yes"),
    ("check.floor_vs_gdi",         pixels_agree),
    ("check.floor_present",        pixels_agree),
    ("check.bare_gdi_vs_grelk",    pixels_agree),
    ("check.cairo_vs_grelk",       lambda text: text.endswith("the same lines: yes")),
)
# clang-format on


def cairo_check(notes):
    """Cairo's line pixels of the first walk against Grelk's, as a check's text; None without
    both counts."""
    if "lines.cairo" not in notes or "lines.grelk" not in notes:
        return None
    cairo, grelk = int(notes["lines.cairo"]), int(notes["lines.grelk"])
    near = [float(notes.get("lines.near." + who, "0")) for who in ("grelk", "cairo")]
    return ("line pixels of the first walk: Cairo %d, Grelk %d (%+.1f %%); %.1f %% of Grelk's "
            "within one pixel of Cairo's, %.1f %% of Cairo's within one pixel of Grelk's; "
            "the same lines: %s" % (cairo, grelk, 100.0 * (cairo - grelk) / grelk, near[0],
                                    near[1], "yes" if min(near) >= 99 else "NO"))


def failed_checks(notes):
    """A line for every pixel check that failed or is missing."""
    failures = []
    for key, holds in CHECKS:
        if key not in notes:
            failures.append("%s: missing" % key)
        elif not holds(notes[key]):
            failures.append("%s: %s" % (key, notes[key]))
    return failures


def number(v):
    """Four significant digits at most, and no exponent for the sizes we print."""
    if abs(v) >= 100:
        return "%.0f" % v
    if abs(v) >= 10:
        return "%.1f" % v
    return "%.3g" % v if abs(v) < 1 else "%.2f" % v


def paired(a, b):
    return [x / y for x, y in zip(a, b)]


def every_pair(a, b):
    return [x / y for x in a for y in b]


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--wine", default="")
    parser.add_argument("--load-before", default="?", help="the load average when the run began")
    args = parser.parse_args(argv)
    s, notes, failures = read(args.files)

    rows = []  # (label, unit, (p10, median, p90) or None, target text, met or None)

    def section(title):
        rows.append((title, "", None, "", None))

    def figure(label, unit, values, target="", test=None):
        if not values:
            rows.append((label, unit, None, target, None))
            failures.append("no samples: %s" % label.strip())
            return
        fig = spread(values)
        rows.append((label, unit, fig, target, None if test is None else test(fig[1])))

    def ratio(label, over, under, pairs, target="", test=None):
        """A ratio of two series, where both have samples (a missing one fails on its own row)."""
        if s.get(over) and s.get(under):
            figure(label, "x", pairs(s[over], s[under]), target, test)

    def version(peer, default):
        return notes.get("peer.%s.version" % peer, default)

    section("Paint: the four plots, drawing only (series made before the clock; per paint)")
    figure("Grelk drawing only: GetDC, panels, AutoScale, Plot", "us", s.get("paint.drawing"))
    figure("native floor, drawing only: same fills and lines, no GDI", "us",
           s.get("paint.drawing.floor"))
    figure("bare GDI floor, drawing only: Grelk's GDI calls, nothing of ours", "us",
           s.get("paint.drawing.bare_gdi"))
    ratio("Grelk drawing only / native floor drawing only", "paint.drawing", "paint.drawing.floor",
          paired, "<= 1.5", lambda m: m <= 1.5)
    ratio("Grelk drawing only / bare GDI", "paint.drawing", "paint.drawing.bare_gdi", paired,
          "<= 1.15", lambda m: m <= 1.15)
    ratio("  bare GDI / native floor (GDI under Wine against the platform's limit)",
          "paint.drawing.bare_gdi", "paint.drawing.floor", paired)
    section("Paint with the series' maths (DrawDemoPlots' own basis; per paint)")
    figure("DrawDemoPlots, maths included, on the dialog's four frames", "us", s.get("paint.plots"))
    figure("  native floor with the same maths", "us", s.get("paint.plots.floor"))
    ratio("  DrawDemoPlots / floor, both with the maths", "paint.plots", "paint.plots.floor", paired)
    section("Whole paint, shown on screen (per paint)")
    figure("whole dialog paint: 3x3 invalidation + UpdateWindow", "us", s.get("paint.live"))
    figure("native floor with present: maths, drawing, SetDIBitsToDevice", "us",
           s.get("paint.live.floor_present"))
    ratio("whole dialog paint / floor with present", "paint.live", "paint.live.floor_present",
          paired, "<= 1.25", lambda m: m <= 1.25)

    section("Paint in parts (per paint; Grelk, then the floor; maths included)")
    for key, label in (("maths", "maths: MakeSine/Spiral/WalkSeries"),
                       ("fills", "panels' fills (with GetDC/ReleaseDC)"),
                       ("lines", "five polylines (with AutoScale)")):
        figure(label, "us", s.get("parts." + key))
        figure("  floor: " + label.split(" (")[0], "us", s.get("parts.floor." + key))
        ratio("  Grelk / floor", "parts." + key, "parts.floor." + key, paired)
        if key == "lines":
            figure("  one PlotLineTo a sample instead of Plot", "us", s.get("parts.lines.lineto"))
            ratio("  Plot / one PlotLineTo a sample", "parts.lines", "parts.lines.lineto", paired)

    section("Peers: the same four plots at the same sizes and places, drawing only (per paint)")
    figure("matplotlib %s, Agg, canvas.draw()" % version("matplotlib", "?"), "us",
           s.get("peer.matplotlib"))
    figure("%s, png terminal, binary files, drawing only" % version("gnuplot", "gnuplot ?"), "us",
           s.get("peer.gnuplot.drawing"))
    figure("  gnuplot with its PNG encoding and writing", "us", s.get("peer.gnuplot"))
    figure("  gnuplot PNG encoding and writing alone: this paint's image", "us",
           s.get("peer.gnuplot.encoding"))
    figure("  gnuplot PNG encoding and writing alone: an empty multiplot", "us",
           s.get("peer.gnuplot.encoding_empty"))
    figure("Cairo %s, native C++, image surface, no antialiasing" % version("cairo", "?"), "us",
           s.get("peer.cairo"))
    ratio("matplotlib / Grelk drawing only", "peer.matplotlib", "paint.drawing", every_pair,
          ">= 15", lambda m: m >= 15)
    ratio("gnuplot drawing only / Grelk drawing only", "peer.gnuplot.drawing", "paint.drawing",
          every_pair, ">= 50", lambda m: m >= 50)
    ratio("  gnuplot with PNG encoding / Grelk drawing only", "peer.gnuplot", "paint.drawing",
          every_pair)
    ratio("Grelk drawing only / Cairo (time)", "paint.drawing", "peer.cairo", every_pair)
    for key, label in (("matplotlib", "matplotlib"), ("gnuplot.drawing", "gnuplot drawing only"),
                       ("cairo", "Cairo")):
        ratio("  %s / native floor drawing only (the most any paint could reach)" % label,
              "peer." + key, "paint.drawing.floor", every_pair)

    section("Scaling: Plot of a walk fitted to the large frame, %s"
            % notes.get("scaling.frame", "?"))
    for n in (1000, 10000, 100000, 1000000):
        plot, lineto, floor = ("scaling.%s.%d" % (key, n) for key in ("plot", "lineto", "floor"))
        last = n == 1000000
        figure("Plot, %.0e samples" % n, "Mseg/s", s.get(plot),
               ">= 50" if last else "", (lambda m: m >= 50) if last else None)
        figure("  one PlotLineTo a sample, %.0e samples" % n, "Mseg/s", s.get(lineto))
        ratio("  Plot / one PlotLineTo a sample", plot, lineto, paired)
        figure("  floor, %.0e samples" % n, "Mseg/s", s.get(floor))
        ratio("  Plot / floor", plot, floor, paired,
              ">= 0.5" if last else "", (lambda m: m >= 0.5) if last else None)
        for key, label in (("", "one path"), ("runs.", "paths of 64 segments")):
            cairo = "scaling.cairo.%s%d" % (key, n)
            figure("  Cairo, %s, %.0e samples" % (label, n), "Mseg/s", s.get(cairo))
            ratio("  Plot / Cairo, %s (speed)" % label, plot, cairo, every_pair)
        for key, label in (("simplified", "simplification on, not pixel-equivalent"),
                           ("exact", "simplification off")):
            peer = "scaling.matplotlib.%s.%d" % (key, n)
            figure("  matplotlib Agg, %s" % label, "Mseg/s", s.get(peer))
            ratio("  Plot / matplotlib, %s" % key, plot, peer, every_pair, ">= 1", lambda m: m >= 1)

    section("Launch to first paint (from the start of the process)")
    figure("Grelk.exe until its four frames show the complete paint", "ms", s.get("launch.grelk"))
    figure("Wine's floor: one empty window, shown and painted", "ms", s.get("launch.floor"))
    ratio("Grelk / floor", "launch.grelk", "launch.floor", paired, "<= 1.25", lambda m: m <= 1.25)
    figure("matplotlib: python3 imports it, draws, saves a PNG", "ms", s.get("launch.matplotlib"))
    figure("gnuplot: a script, binary data files, saves a PNG", "ms", s.get("launch.gnuplot"))
    for peer in ("matplotlib", "gnuplot"):
        ratio("  %s / Grelk" % peer, "launch." + peer, "launch.grelk", every_pair)
    if "launch.cold" in s:  # not in a quick run
        figure("cold start: Grelk.exe first started after a fresh prefix (once)", "ms", s["launch.cold"])

    section("Memory: working set over %s whole paints" % notes.get("memory.paints", "?"))
    figure("working set after the first paint", "KiB", s.get("memory.first.working_set"))
    figure("working set after the last paint", "KiB", s.get("memory.final.working_set"))
    figure("peak working set after the first paint", "KiB", s.get("memory.first.peak"))
    first, last = s.get("memory.first.peak"), s.get("memory.final.peak")
    figure("peak working set after the last paint", "KiB", last,
           "flat", lambda m: first is not None and m - first[0] <= 0.01 * first[0])

    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    print("Grelk benchmarks, %s; %s, %d cores; %s; load average %s before, %.2f after"
          % (now, cpu_name(), os.cpu_count(), args.wine or "Wine", args.load_before,
             os.getloadavg()[0]))
    width = max(len(r[0]) for r in rows)
    print("%-*s  %-6s  %10s  %10s  %10s  %-7s  %s"
          % (width, "figure", "unit", "p10", "median", "p90", "target", "met"))
    for label, unit, fig, target, met in rows:
        if fig is None and not unit:
            print("%s" % label)
            continue
        cells = ["%10s" % "-"] * 3 if fig is None else ["%10s" % number(v) for v in fig]
        verdict = "" if met is None else ("yes" if met else "NO")
        print("%-*s  %-6s  %s  %-7s  %s" % (width, label, unit, "  ".join(cells), target, verdict))
    cairo = cairo_check(notes)
    if cairo is not None:
        notes["check.cairo_vs_grelk"] = cairo
    for key in [key for key, _ in CHECKS] + ["paint.paints", "launch.runs"]:
        if key in notes:
            print("%s: %s" % (key, notes[key]))
    failures += failed_checks(notes)
    for failure in failures:
        print("FAILED: %s" % failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--load-now"]:  # the command notes the load before the run with this
        print("%.2f" % os.getloadavg()[0])
        sys.exit(0)
    sys.exit(main(sys.argv[1:]))
