#!/usr/bin/python3
"""Reads the sample lines of grelk_bench.exe and peers.py and prints the one table.

Every figure is the median of its samples with their 10th and 90th percentiles. A ratio of
two series timed in alternation (paint, parts, scaling) is taken sample by sample; a ratio
against a peer, timed in another process, over every pair of one sample of each.
"""
import argparse
import datetime
import os
import platform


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
    samples, notes = {}, {}
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for raw in f:
                fields = raw.rstrip("\r\n").split("\t")
                if fields[0] == "sample" and len(fields) > 3:
                    samples[fields[1]] = [float(v) for v in fields[3:]]
                elif fields[0] == "note" and len(fields) >= 3:
                    notes[fields[1]] = fields[2]
    return samples, notes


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--wine", default="")
    parser.add_argument("--load-before", default="?", help="the load average when the run began")
    args = parser.parse_args()
    s, notes = read(args.files)

    rows = []  # (label, unit, (p10, median, p90) or None, target text, met or None)

    def section(title):
        rows.append((title, "", None, "", None))

    def figure(label, unit, values, target="", test=None):
        if not values:
            rows.append((label, unit, None, target, None))
            return
        fig = spread(values)
        rows.append((label, unit, fig, target, None if test is None else test(fig[1])))

    def version(peer, default):
        return notes.get("peer.%s.version" % peer, default)

    section("Paint: the four plots, drawing only (series made before the clock; per paint)")
    figure("Grelk drawing only: GetDC, panels, AutoScale, Plot", "us", s.get("paint.drawing"))
    figure("native floor, drawing only: same fills and lines, no GDI", "us",
           s.get("paint.drawing.floor"))
    figure("bare GDI floor, drawing only: Grelk's GDI calls, nothing of ours", "us",
           s.get("paint.drawing.bare_gdi"))
    if "paint.drawing.floor" in s:
        figure("Grelk drawing only / native floor drawing only", "x",
               paired(s["paint.drawing"], s["paint.drawing.floor"]), "<= 1.5", lambda m: m <= 1.5)
    if "paint.drawing.bare_gdi" in s:
        figure("Grelk drawing only / bare GDI", "x",
               paired(s["paint.drawing"], s["paint.drawing.bare_gdi"]), "<= 1.15",
               lambda m: m <= 1.15)
        figure("  bare GDI / native floor (GDI under Wine against the platform's limit)", "x",
               paired(s["paint.drawing.bare_gdi"], s["paint.drawing.floor"]))
    section("Paint with the series' maths (DrawDemoPlots' own basis; per paint)")
    figure("DrawDemoPlots, maths included, on the dialog's four frames", "us", s.get("paint.plots"))
    figure("  native floor with the same maths", "us", s.get("paint.plots.floor"))
    if "paint.plots.floor" in s:
        figure("  DrawDemoPlots / floor, both with the maths", "x",
               paired(s["paint.plots"], s["paint.plots.floor"]))
    section("Whole paint, shown on screen (per paint)")
    figure("whole dialog paint: 3x3 invalidation + UpdateWindow", "us", s.get("paint.live"))
    figure("native floor with present: maths, drawing, SetDIBitsToDevice", "us",
           s.get("paint.live.floor_present"))
    if "paint.live.floor_present" in s:
        figure("whole dialog paint / floor with present", "x",
               paired(s["paint.live"], s["paint.live.floor_present"]), "<= 1.25",
               lambda m: m <= 1.25)

    section("Paint in parts (per paint; Grelk, then the floor; maths included)")
    for key, label in (("maths", "maths: MakeSine/Spiral/WalkSeries"),
                       ("fills", "panels' fills (with GetDC/ReleaseDC)"),
                       ("lines", "five polylines (with AutoScale)")):
        figure(label, "us", s.get("parts." + key))
        figure("  floor: " + label.split(" (")[0], "us", s.get("parts.floor." + key))
        if "parts." + key in s:
            figure("  Grelk / floor", "x", paired(s["parts." + key], s["parts.floor." + key]))
        if key == "lines" and "parts.lines.lineto" in s:
            figure("  one PlotLineTo a sample instead of Plot", "us", s["parts.lines.lineto"])
            figure("  Plot / one PlotLineTo a sample", "x",
                   paired(s["parts.lines"], s["parts.lines.lineto"]))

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
    grelk = s.get("paint.drawing")
    if grelk:
        if "peer.matplotlib" in s:
            figure("matplotlib / Grelk drawing only", "x", every_pair(s["peer.matplotlib"], grelk),
                   ">= 15", lambda m: m >= 15)
        if "peer.gnuplot.drawing" in s:
            figure("gnuplot drawing only / Grelk drawing only", "x",
                   every_pair(s["peer.gnuplot.drawing"], grelk), ">= 50", lambda m: m >= 50)
            figure("  gnuplot with PNG encoding / Grelk drawing only", "x",
                   every_pair(s["peer.gnuplot"], grelk))
        if "peer.cairo" in s:
            figure("Grelk drawing only / Cairo (time)", "x", every_pair(grelk, s["peer.cairo"]))
    floor = s.get("paint.drawing.floor")
    if floor:
        for key, label in (("matplotlib", "matplotlib"), ("gnuplot.drawing", "gnuplot drawing only"),
                           ("cairo", "Cairo")):
            if "peer." + key in s:
                figure("  %s / native floor drawing only (the most any paint could reach)" % label,
                       "x", every_pair(s["peer." + key], floor))

    section("Scaling: Plot of a walk fitted to the large frame, %s"
            % notes.get("scaling.frame", "?"))
    for n in (1000, 10000, 100000, 1000000):
        grelk, floor = s.get("scaling.plot.%d" % n), s.get("scaling.floor.%d" % n)
        last = n == 1000000
        figure("Plot, %.0e samples" % n, "Mseg/s", grelk,
               ">= 50" if last else "", (lambda m: m >= 50) if last else None)
        lineto = s.get("scaling.lineto.%d" % n)
        figure("  one PlotLineTo a sample, %.0e samples" % n, "Mseg/s", lineto)
        if grelk and lineto:
            figure("  Plot / one PlotLineTo a sample", "x", paired(grelk, lineto))
        figure("  floor, %.0e samples" % n, "Mseg/s", floor)
        if grelk and floor:
            figure("  Plot / floor", "x", paired(grelk, floor),
                   ">= 0.5" if last else "", (lambda m: m >= 0.5) if last else None)
        for key, label in (("", "one path"), ("runs.", "paths of 64 segments")):
            cairo = s.get("scaling.cairo.%s%d" % (key, n))
            if cairo:
                figure("  Cairo, %s, %.0e samples" % (label, n), "Mseg/s", cairo)
                if grelk:
                    figure("  Plot / Cairo, %s (speed)" % label, "x", every_pair(grelk, cairo))
        for key, label in (("simplified", "simplification on, not pixel-equivalent"),
                           ("exact", "simplification off")):
            peer = s.get("scaling.matplotlib.%s.%d" % (key, n))
            if peer:
                figure("  matplotlib Agg, %s" % label, "Mseg/s", peer)
            if grelk and peer:
                figure("  Plot / matplotlib, %s" % key, "x", every_pair(grelk, peer),
                       ">= 1", lambda m: m >= 1)

    section("Launch to first paint (from the start of the process)")
    figure("Grelk.exe until its four frames show the complete paint", "ms", s.get("launch.grelk"))
    figure("Wine's floor: one empty window, shown and painted", "ms", s.get("launch.floor"))
    if "launch.grelk" in s and "launch.floor" in s:
        figure("Grelk / floor", "x", paired(s["launch.grelk"], s["launch.floor"]),
               "<= 1.25", lambda m: m <= 1.25)
    figure("matplotlib: python3 imports it, draws, saves a PNG", "ms", s.get("launch.matplotlib"))
    figure("gnuplot: a script, binary data files, saves a PNG", "ms", s.get("launch.gnuplot"))
    for peer in ("matplotlib", "gnuplot"):
        if "launch.grelk" in s and "launch." + peer in s:
            figure("  %s / Grelk" % peer, "x", every_pair(s["launch." + peer], s["launch.grelk"]))
    if "launch.cold" in s:  # not in a quick run
        figure("cold start: Grelk.exe first started after a fresh prefix (once)", "ms", s["launch.cold"])

    section("Memory: working set over %s whole paints" % notes.get("memory.paints", "?"))
    figure("working set after the first paint", "KiB", s.get("memory.first.working_set"))
    figure("working set after the last paint", "KiB", s.get("memory.final.working_set"))
    figure("peak working set after the first paint", "KiB", s.get("memory.first.peak"))
    if "memory.first.peak" in s and "memory.final.peak" in s:
        first, last = s["memory.first.peak"][0], s["memory.final.peak"][0]
        figure("peak working set after the last paint", "KiB", [last],
               "flat", lambda m: m - first <= 0.01 * first)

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
    if "lines.cairo" in notes and "lines.grelk" in notes:
        cairo, grelk = int(notes["lines.cairo"]), int(notes["lines.grelk"])
        near = [float(notes.get("lines.near." + who, "0")) for who in ("grelk", "cairo")]
        notes["check.cairo_vs_grelk"] = (
            "line pixels of the first walk: Cairo %d, Grelk %d (%+.1f %%); %.1f %% of Grelk's "
            "within one pixel of Cairo's, %.1f %% of Cairo's within one pixel of Grelk's; "
            "the same lines: %s" % (cairo, grelk, 100.0 * (cairo - grelk) / grelk, near[0],
                                    near[1], "yes" if min(near) >= 99 else "NO"))
    for key in ("check.layout", "check.live_paint_runs_once", "check.floor_vs_gdi",
                "check.floor_present", "check.bare_gdi_vs_grelk", "check.cairo_vs_grelk",
                "paint.paints", "launch.runs"):
        if key in notes:
            print("%s: %s" % (key, notes[key]))
    if "error" in notes:
        print("ERROR in the Grelk run: %s" % notes["error"])


if __name__ == "__main__":
    main()
