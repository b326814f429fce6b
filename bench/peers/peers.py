#!/usr/bin/python3
"""The same four plots drawn by matplotlib (Agg) and by gnuplot (png), timed per paint.

Prints the sample lines that bench/report/report.py reads:
    sample  peer.matplotlib  us  v1 v2 ...
What the peers draw is what grelk_bench gives them: the dialog's size, the frames in the demo's
order, their plot areas and the panel's two colours from its log (--layout), and the program's
own doubles from the series files it wrote (--series): the sine with its flattened cosine, the
spiral, the program's first walks (taken in turn, one a paint, as Grelk's drawing-only paints
take theirs) and the scaling rows' long walk. Everything that is not the peer's own work
(reading the series, fitting the ranges) happens before the timing starts. Also: matplotlib
drawing walks of the scaling rows' lengths (Mseg/s, like Plot's scaling rows), and each peer as
a whole process from its start until its PNG is written (ms). Each peer's version is read at
run time.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import time


class Layout:
    """The live dialog as grelk_bench logs it (bench/paint/NoteFrames.h):
        note    dialog         1167x652
        note    frames         1000 1001 1002 1003   the frames' ids in the demo's order:
                                                     sine, spiral, walk, large walk
        note    frame.1000     432x176 at (720,68)   each frame's client area in the dialog's
        note    plot.1000      424x168 at (724,72)   and the plot area the panel leaves in it
        note    panel.border   #c89664               the panel's two colours
        note    panel.plot     #4696e6
        note    scaling.frame  702x566               where the scaling rows draw their walks
        sample  scaling.plot.1000  ...               one a length of the scaling rows' walks
    Rectangles are (left, top, width, height)."""

    def __init__(self, path):
        notes, self.scaling_counts = {}, []
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                fields = line.rstrip("\r\n").split("\t")
                if fields[0] == "note" and len(fields) >= 3:
                    notes[fields[1]] = fields[2]
                elif fields[0] == "sample" and fields[1].startswith("scaling.plot."):
                    self.scaling_counts.append(int(fields[1].rsplit(".", 1)[1]))

        def size(text):
            return tuple(int(v) for v in re.fullmatch(r"(\d+)x(\d+)", text).groups())

        def place(text):
            width, height, left, top = (int(v) for v in re.fullmatch(
                r"(\d+)x(\d+) at \((\d+),(\d+)\)", text).groups())
            return left, top, width, height

        try:
            self.width, self.height = size(notes["dialog"])
            ids = notes["frames"].split()
            self.frames = [place(notes["frame." + i]) for i in ids]
            self.plots = [place(notes["plot." + i]) for i in ids]
            self.border_colour = notes["panel.border"]
            self.plot_colour = notes["panel.plot"]
            self.scaling_size = size(notes["scaling.frame"])
        except (KeyError, AttributeError, ValueError):
            raise SystemExit("peers.py: %s does not give the dialog, its frames and the panel"
                             % path)
        if len(self.frames) != 4 or not self.scaling_counts:
            raise SystemExit("peers.py: %s does not give four frames and the scaling rows" % path)


# The series files (bench/paint/WriteSeriesFiles.h): a sample is an (x, y) pair of 64-bit
# doubles, little-endian, x first. How gnuplot reads them:
GNUPLOT_BINARY = "binary format='%float64%float64' endian=little using 1:2"


def read_series(path):
    """The (x, y) arrays of a series file, each contiguous in memory."""
    import numpy as np
    pairs = np.fromfile(path, dtype="<f8").reshape(-1, 2)
    return np.ascontiguousarray(pairs[:, 0]), np.ascontiguousarray(pairs[:, 1])


def gnuplot_source(path):
    """The plot command's data source for a series file."""
    return "'%s' %s" % (path, GNUPLOT_BINARY)


class Series:
    """The series files grelk_bench wrote into `folder`, by name, and the arrays they hold."""

    def __init__(self, folder):
        self.paths = {name: os.path.join(folder, name + ".bin")
                      for name in ("sine", "cosine", "spiral", "long-walk")}
        self.walk_paths = sorted(glob.glob(os.path.join(folder, "walk-*.bin")))
        missing = [p for p in self.paths.values() if not os.path.isfile(p)]
        if missing or not self.walk_paths:
            raise SystemExit("peers.py: %s lacks grelk_bench's series files" % folder)

    def read(self, name):
        return read_series(self.paths[name])

    def walks(self):
        return [read_series(p) for p in self.walk_paths]


def matplotlib_figure(layout):
    """The dialog's four panels as an Agg figure: (figure, canvas, axes, the five lines)."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
    from matplotlib.patches import Rectangle

    dpi = 100
    width, height = layout.width, layout.height
    fig = Figure(figsize=(width / dpi, height / dpi), dpi=dpi, facecolor="white")
    canvas = FigureCanvasAgg(fig)

    def figure_box(left, top, width, height):
        return (left / layout.width, 1 - (top + height) / layout.height, width / layout.width,
                height / layout.height)

    axes = []
    for frame, plot in zip(layout.frames, layout.plots):
        for box, colour in ((frame, layout.border_colour), (plot, layout.plot_colour)):
            x0, y0, w, h = figure_box(*box)
            fig.add_artist(Rectangle((x0, y0), w, h, transform=fig.transFigure, facecolor=colour,
                                     edgecolor="none", antialiased=False, zorder=-1))
        ax = fig.add_axes(figure_box(*plot))
        ax.axis("off")
        ax.set_autoscale_on(False)
        axes.append(ax)
    lines = [thin_line(axes[0]), thin_line(axes[0]), thin_line(axes[1]), thin_line(axes[2]),
             thin_line(axes[3])]
    return fig, canvas, axes, lines


def thin_line(ax):
    """A line of one pixel at 100 dpi, without antialiasing, as GDI's cosmetic pen draws."""
    return ax.plot([], [], color="black", linewidth=0.72, antialiased=False,
                   solid_capstyle="butt", solid_joinstyle="miter")[0]


def matplotlib_set_paint(axes, lines, sine, cosine, spiral, walk):
    """Sets the five lines' data and fits each panel to its series, as one paint does."""
    def fit(ax, x, y):
        ax.set_xlim(x.min(), x.max())
        ax.set_ylim(y.min(), y.max())

    lines[0].set_data(*sine)
    lines[1].set_data(*cosine)
    fit(axes[0], *sine)
    lines[2].set_data(*spiral)
    fit(axes[1], *spiral)
    lines[3].set_data(*walk)
    fit(axes[2], *walk)
    lines[4].set_data(*walk)
    fit(axes[3], *walk)


def bench_matplotlib(layout, series, paints, warmup, png):
    fig, canvas, axes, lines = matplotlib_figure(layout)
    sine, cosine, spiral = series.read("sine"), series.read("cosine"), series.read("spiral")
    walks = series.walks()

    samples = []
    for n in range(paints + warmup):
        start = time.perf_counter()
        matplotlib_set_paint(axes, lines, sine, cosine, spiral, walks[n % len(walks)])
        canvas.draw()
        elapsed = time.perf_counter() - start
        if n >= warmup:
            samples.append(elapsed * 1e6)
    if png:
        fig.savefig(png, dpi=fig.dpi)
    return samples


def bench_matplotlib_scaling(layout, series, samples, simplify):
    """Millions of segments a second of one line of the long walk fitted to a figure of the size
    the scaling rows draw in, drawn with line.draw onto the figure already drawn (as Plot draws
    onto its panel), with matplotlib's path simplification on (as it ships) or off. Each sample
    draws the line as often as Plot's does, at least 1e5 segments. Returns {count: samples}."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure

    dpi = 100
    width, height = layout.scaling_size
    fig = Figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    canvas = FigureCanvasAgg(fig)
    ax = fig.add_axes((0, 0, 1, 1))
    ax.axis("off")
    ax.set_autoscale_on(False)
    line = thin_line(ax)
    wx, wy = series.read("long-walk")
    result = {}
    for count in layout.scaling_counts:
        if count > len(wx):
            raise SystemExit("peers.py: the long walk has fewer than %d samples" % count)
        x, y = wx[:count], wy[:count]
        with matplotlib.rc_context({"path.simplify": simplify}):
            line.set_data(x, y)
            ax.set_xlim(x.min(), x.max())
            ax.set_ylim(y.min(), y.max())
            canvas.draw()  # makes the line's path, simplification flag included
        if line.get_path().should_simplify != simplify:
            raise RuntimeError("path simplification is not %s" % ("on" if simplify else "off"))
        renderer = canvas.get_renderer()
        repeats = max(1, 100000 // count)
        rates = []
        for _ in range(samples):
            start = time.perf_counter()
            for _ in range(repeats):
                line.draw(renderer)
            rates.append(repeats * (count - 1) / (time.perf_counter() - start) / 1e6)
        result[count] = rates
    return result


def gnuplot_setup(layout):
    return ("set terminal png size %d,%d background '#ffffff'\n" % (layout.width, layout.height) +
            "set print '-'\nunset key\nunset border\nunset tics\nset offsets 0,0,0,0\n")


# A paint's script ends with this: gnuplot's png terminal encodes the image and writes it to the
# output when the multiplot ends, and the print tells the bench that it has.
GNUPLOT_END = "unset multiplot\nprint 'painted'\n"


class GnuplotPlots:
    """The four plots' data sources and ranges, found before any timing: the fixed series once,
    the walks one a paint, taken in turn."""

    def __init__(self, series):
        def bounds(x, y):
            return x.min(), x.max(), y.min(), y.max()

        line = " with lines lc rgb 'black' lw 1"
        sources = {name: gnuplot_source(series.paths[name]) + line
                   for name in ("sine", "cosine", "spiral")}
        self.fixed = [(sources["sine"] + ", " + sources["cosine"], bounds(*series.read("sine"))),
                      (sources["spiral"], bounds(*series.read("spiral")))]
        self.walks = [(gnuplot_source(path) + line, bounds(*walk))
                      for path, walk in zip(series.walk_paths, series.walks())]

    def paint(self, n):
        """The four (plot, ranges) of paint `n`: sine and cosine, spiral, the walk twice."""
        walk = self.walks[n % len(self.walks)]
        return self.fixed + [walk, walk]


def gnuplot_paint_script(layout, plots, output):
    """One paint as gnuplot commands: per frame its two rectangles, then its plot fitted to the
    ranges given (the cosine is drawn in the sine's scale)."""
    parts = ["set output '%s'\n" % output, "set multiplot\n"]
    for frame, area, (plot, (x0, x1, y0, y1)) in zip(layout.frames, layout.plots, plots):
        def screen(left, top, width, height):
            return (left / layout.width, 1 - (top + height) / layout.height,
                    (left + width) / layout.width, 1 - top / layout.height)
        fx0, fy0, fx1, fy1 = screen(*frame)
        px0, py0, px1, py1 = screen(*area)
        parts.append("unset object\n")
        parts.append("set object 1 rect from screen %g,%g to screen %g,%g fc rgb '%s' "
                     "fs solid 1.0 noborder behind\n" % (fx0, fy0, fx1, fy1, layout.border_colour))
        parts.append("set object 2 rect from screen %g,%g to screen %g,%g fc rgb '%s' "
                     "fs solid 1.0 noborder behind\n" % (px0, py0, px1, py1, layout.plot_colour))
        parts.append("set lmargin at screen %g\nset rmargin at screen %g\n"
                     "set bmargin at screen %g\nset tmargin at screen %g\n" % (px0, px1, py0, py1))
        parts.append("set xrange [%.17g:%.17g]\nset yrange [%.17g:%.17g]\n" % (x0, x1, y0, y1))
        parts.append("plot %s\n" % plot)
    parts.append(GNUPLOT_END)
    return "".join(parts)


class Gnuplot:
    """One gnuplot process fed through its standard input; ask() times a piece of script
    until gnuplot prints back the word the piece ends with."""

    def __init__(self, layout):
        self.gp = subprocess.Popen(["gnuplot"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   text=True)
        self.gp.stdin.write(gnuplot_setup(layout))

    def ask(self, script, word):
        start = time.perf_counter()
        self.gp.stdin.write(script)
        self.gp.stdin.flush()
        if self.gp.stdout.readline().strip() != word:
            raise RuntimeError("gnuplot stopped answering")
        return (time.perf_counter() - start) * 1e6

    def close(self):
        self.gp.stdin.close()
        self.gp.wait()


def bench_gnuplot(layout, series, paints, warmup, png):
    """Paints through one gnuplot process that reads the series files. Returns {name: samples}.
    Each paint is timed in two parts: up to the last plot, and the end of the multiplot, where
    the png terminal encodes the image and writes it (to /dev/null); after each paint, an empty
    multiplot's end is timed too (a white image's encoding and writing)."""
    plots = GnuplotPlots(series)
    result = {}

    def add(name, n, value):
        if n >= warmup:
            result.setdefault(name, []).append(value)

    scripts = [gnuplot_paint_script(layout, plots.paint(n), os.devnull)
               for n in range(paints + warmup)]
    gp = Gnuplot(layout)
    try:
        for n, script in enumerate(scripts):
            drawing = gp.ask(script[:-len(GNUPLOT_END)] + "print 'drawn'\n", "drawn")
            encoding = gp.ask(GNUPLOT_END, "painted")
            add("", n, drawing + encoding)
            add(".drawing", n, drawing)
            add(".encoding", n, encoding)
            gp.ask("set output '%s'\nset multiplot\nprint 'drawn'\n" % os.devnull, "drawn")
            add(".encoding_empty", n, gp.ask(GNUPLOT_END, "painted"))
        if png:
            gp.ask(gnuplot_paint_script(layout, plots.paint(paints + warmup - 1), png), "painted")
    finally:
        gp.close()
    return result


def draw_once_matplotlib(layout, series, png):
    """The whole-process peer: import matplotlib, draw the four plots once, save a PNG."""
    fig, canvas, axes, lines = matplotlib_figure(layout)
    matplotlib_set_paint(axes, lines, series.read("sine"), series.read("cosine"),
                         series.read("spiral"), read_series(series.walk_paths[0]))
    fig.savefig(png, dpi=fig.dpi)


def bench_launch(args, layout, series, folder):
    """Milliseconds from starting each peer's process until it has written its PNG and ended:
    Python importing matplotlib and drawing the plots (this script, --draw-once), and gnuplot
    running a script that reads the series files. Each peer once unmeasured."""
    gp_script = os.path.join(folder, "launch.gp")
    with open(gp_script, "w") as f:
        f.write(gnuplot_setup(layout))
        f.write(gnuplot_paint_script(layout, GnuplotPlots(series).paint(0),
                                     os.path.join(folder, "launch-gnuplot.png")))
    commands = {
        "matplotlib": [sys.executable, "-s", "-B", os.path.abspath(__file__), "--layout",
                       args.layout, "--series", args.series, "--draw-once",
                       os.path.join(folder, "launch-matplotlib.png")],
        "gnuplot": ["gnuplot", gp_script],
    }
    result = {name: [] for name in commands}
    for n in range(args.launch_runs + 1):
        for name, command in commands.items():
            start = time.perf_counter()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            if n > 0:
                result[name].append((time.perf_counter() - start) * 1e3)
    return result


def print_note(name, text):
    print("note\t%s\t%s" % (name, text))
    sys.stdout.flush()


def versions():
    """Each peer's version, as the installed package reports it."""
    import matplotlib
    gnuplot = subprocess.run(["gnuplot", "--version"], capture_output=True, text=True, check=True)
    return {"matplotlib": matplotlib.__version__, "gnuplot": gnuplot.stdout.strip()}


def print_samples(name, unit, samples):
    print("sample\t%s\t%s\t%s" % (name, unit, "\t".join("%.6g" % v for v in samples)))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--matplotlib-paints", type=int, default=300)
    parser.add_argument("--gnuplot-paints", type=int, default=200)
    parser.add_argument("--warmup", type=int, default=10)
    parser.add_argument("--scaling-samples", type=int, default=15)
    parser.add_argument("--launch-runs", type=int, default=15)
    parser.add_argument("--layout", required=True,
                        help="grelk_bench's output: the dialog, its frames and the panel")
    parser.add_argument("--series", required=True,
                        help="the folder of series files grelk_bench wrote (--series-out)")
    parser.add_argument("--png-dir", help="where to save one paint of each peer, for a look")
    parser.add_argument("--draw-once", metavar="PNG", help="draw the plots once into PNG, and end")
    args = parser.parse_args()
    layout = Layout(args.layout)
    series = Series(args.series)
    if args.draw_once:
        draw_once_matplotlib(layout, series, args.draw_once)
        return

    def png(name):
        return os.path.join(args.png_dir, name) if args.png_dir else None

    for peer, version in versions().items():
        print_note("peer.%s.version" % peer, version)
    print_samples("peer.matplotlib", "us",
                  bench_matplotlib(layout, series, args.matplotlib_paints, args.warmup,
                                   png("peer-matplotlib.png")))
    for part, samples in bench_gnuplot(layout, series, args.gnuplot_paints, args.warmup,
                                       png("peer-gnuplot.png")).items():
        print_samples("peer.gnuplot" + part, "us", samples)
    for simplify in (True, False):
        for count, rates in bench_matplotlib_scaling(layout, series, args.scaling_samples,
                                                     simplify).items():
            print_samples("scaling.matplotlib.%s.%d" % ("simplified" if simplify else "exact", count),
                          "Mseg/s", rates)
    with tempfile.TemporaryDirectory(prefix="grelk-launch-") as folder:
        for name, samples in bench_launch(args, layout, series, folder).items():
            print_samples("launch." + name, "ms", samples)


if __name__ == "__main__":
    main()
