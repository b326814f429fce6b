#!/usr/bin/python3
"""The same four plots drawn by matplotlib (Agg) and by gnuplot (png), timed per paint.

Prints the sample lines that bench/report/report.py reads:
    sample  peer.matplotlib  us  v1 v2 ...
The data are Grelk's: the sine with its flattened cosine, the spiral, and a new random walk
from the C runtime's generator on every paint. Everything that is not the peer's own work
(generating the walks, writing gnuplot's data files or inline text) happens before the timing
starts. Also: matplotlib drawing walks of 1e3 to 1e6 samples (Mseg/s, like Plot's scaling
rows), and each peer as a whole process from its start until its PNG is written (ms).
The dialog's size and the frames' places are read from grelk_bench's log (--layout), so that
the peers draw where the live dialog has its frames. Each peer's version is read at run time.
"""
import argparse
import array
import math
import os
import re
import subprocess
import sys
import tempfile
import time

FRAME_RGB = "#c89664"  # the panel's colours: light brown border, mid-blue plot area
PLOT_RGB = "#4696e6"
SAMPLES = 1000


class Layout:
    """The dialog's client size and its four frames' client rectangles (left, top, width,
    height) in the demo's order (sine, spiral, walk, large walk), as grelk_bench logs them:
        note  dialog      1167x652
        note  frame.1000  432x176 at (720,68)     (ids 1000 to 1003, in that order)"""

    def __init__(self, path):
        notes = {}
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                fields = line.rstrip("\r\n").split("\t")
                if fields[0] == "note" and len(fields) >= 3:
                    notes[fields[1]] = fields[2]
        try:
            self.width, self.height = (int(v) for v in notes["dialog"].split("x"))
            self.frames = []
            for frame_id in (1000, 1001, 1002, 1003):
                m = re.fullmatch(r"(\d+)x(\d+) at \((\d+),(\d+)\)", notes["frame.%d" % frame_id])
                width, height, left, top = (int(v) for v in m.groups())
                self.frames.append((left, top, width, height))
        except (KeyError, AttributeError, ValueError):
            raise SystemExit("peers.py: %s does not give the dialog's size and four frames" % path)


def sine_series():
    a, b = 0.0, 18.8495556
    x = [(i * (b - a)) / 1000 + a for i in range(SAMPLES)]
    x2 = [b / 6 + (i * (b - a)) / 2000 for i in range(SAMPLES)]
    return x, [math.sin(v) for v in x], x2, [math.cos(v) * 0.8 for v in x2]


def spiral_series():
    t1 = math.atan(1.0) * 4 * 20
    x, y = [], []
    for i in range(SAMPLES):
        t = (i * t1) / 1000
        d = math.exp(-i / 1000.0)
        x.append(math.cos(t) * d)
        y.append(math.sin(t) * d)
    return x, y


def crt_steps(seed=1):
    """The steps of the program's walks: rand() % 3 - 1 of the C runtime's generator from
    `seed` (s = s * 214013 + 2531011 mod 2^32, each value (s >> 16) & 0x7FFF), x's then y's."""
    state = seed
    while True:
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        yield ((state >> 16) & 0x7FFF) % 3 - 1


def walks(count):
    """The first `count` walks of the program, continuing one C runtime random stream."""
    steps = crt_steps()
    result = []
    for _ in range(count):
        x = y = 0.0
        xs, ys = [], []
        for _ in range(SAMPLES):
            x += next(steps)
            y += next(steps)
            xs.append(x)
            ys.append(y)
        result.append((xs, ys))
    return result


def plot_area(frame):
    left, top, width, height = frame
    return left + 4, top + 4, width - 8, height - 8


def crt_walk(count):
    """The walk of `count` samples that Plot's scaling rows draw: a fresh C runtime stream."""
    import itertools
    import numpy as np
    steps = np.fromiter(itertools.islice(crt_steps(), 2 * count), dtype=np.float64)
    return np.cumsum(steps[0::2]), np.cumsum(steps[1::2])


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
    for frame in layout.frames:
        for box, colour in ((frame, FRAME_RGB), (plot_area(frame), PLOT_RGB)):
            x0, y0, w, h = figure_box(*box)
            fig.add_artist(Rectangle((x0, y0), w, h, transform=fig.transFigure, facecolor=colour,
                                     edgecolor="none", antialiased=False, zorder=-1))
        ax = fig.add_axes(figure_box(*plot_area(frame)))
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


def matplotlib_set_paint(axes, lines, sine, spiral, walk):
    """Sets the five lines' data and fits each panel to its series, as one paint does."""
    def fit(ax, x, y):
        ax.set_xlim(x.min(), x.max())
        ax.set_ylim(y.min(), y.max())

    sx, sy, sx2, sy2 = sine
    lines[0].set_data(sx, sy)
    lines[1].set_data(sx2, sy2)
    fit(axes[0], sx, sy)
    lines[2].set_data(*spiral)
    fit(axes[1], *spiral)
    lines[3].set_data(*walk)
    fit(axes[2], *walk)
    lines[4].set_data(*walk)
    fit(axes[3], *walk)


def bench_matplotlib(layout, paints, warmup, png):
    import numpy as np
    fig, canvas, axes, lines = matplotlib_figure(layout)
    sine = [np.array(v) for v in sine_series()]
    spiral = [np.array(v) for v in spiral_series()]
    walk_list = [(np.array(x), np.array(y)) for x, y in walks(paints + warmup)]

    samples = []
    for n, walk in enumerate(walk_list):
        start = time.perf_counter()
        matplotlib_set_paint(axes, lines, sine, spiral, walk)
        canvas.draw()
        elapsed = time.perf_counter() - start
        if n >= warmup:
            samples.append(elapsed * 1e6)
    if png:
        fig.savefig(png, dpi=fig.dpi)
    return samples


def bench_matplotlib_scaling(layout, samples, simplify):
    """Millions of segments a second of one line of the walk fitted to a figure of the large
    frame's size (702 x 566), drawn with line.draw onto the figure already drawn (as Plot draws
    onto its panel), with matplotlib's path simplification on (as it ships) or off. Each sample draws the line as
    often as Plot's does, at least 1e5 segments. Returns {count: samples}."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure

    dpi = 100
    _, _, width, height = layout.frames[3]
    fig = Figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    canvas = FigureCanvasAgg(fig)
    ax = fig.add_axes((0, 0, 1, 1))
    ax.axis("off")
    ax.set_autoscale_on(False)
    line = thin_line(ax)
    wx, wy = crt_walk(SCALING_COUNTS[-1])
    result = {}
    for count in SCALING_COUNTS:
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


SCALING_COUNTS = (1000, 10000, 100000, 1000000)


# How gnuplot reads a series from a data file of each kind: binary, pairs of 64-bit doubles
# (x, y) in the machine's order; text, one "x y" line a sample, every double written exactly.
GNUPLOT_FILE_INPUT = {"binary": "binary format='%float64%float64' using 1:2", "text": "using 1:2"}
GNUPLOT_FILE_SUFFIX = {"binary": ".bin", "text": ".txt"}


def write_series(path, x, y, kind):
    """Writes one series as a gnuplot data file of `kind` (binary or text)."""
    if kind == "binary":
        pairs = array.array("d")
        for p in zip(x, y):
            pairs.extend(p)
        with open(path, "wb") as f:
            pairs.tofile(f)
    else:
        with open(path, "w") as f:
            f.write("".join("%.17g %.17g\n" % p for p in zip(x, y)))


def gnuplot_file_source(path, kind):
    """The plot command's data source for a file written by write_series."""
    return "'%s' %s" % (path, GNUPLOT_FILE_INPUT[kind])


def write_paint_files(folder, kind, sine, spiral, all_walks):
    """The data files of every paint, written before any timing: the fixed series once, a
    walk per paint. Returns one sources dictionary a paint, for gnuplot_paint_script."""
    fixed = {}
    sx, sy, sx2, sy2 = sine
    for name, (x, y) in (("sine", (sx, sy)), ("cosine", (sx2, sy2)), ("spiral", spiral)):
        path = os.path.join(folder, name + GNUPLOT_FILE_SUFFIX[kind])
        write_series(path, x, y, kind)
        fixed[name] = gnuplot_file_source(path, kind)
    result = []
    for n, (x, y) in enumerate(all_walks):
        path = os.path.join(folder, "walk%d%s" % (n, GNUPLOT_FILE_SUFFIX[kind]))
        write_series(path, x, y, kind)
        result.append(dict(fixed, walk=gnuplot_file_source(path, kind)))
    return result


def gnuplot_setup(layout):
    return ("set terminal png size %d,%d background '#ffffff'\n" % (layout.width, layout.height) +
            "set print '-'\nunset key\nunset border\nunset tics\nset offsets 0,0,0,0\n")


# A paint's script ends with this: gnuplot's png terminal encodes the image and writes it to the
# output when the multiplot ends, and the print tells the bench that it has.
GNUPLOT_END = "unset multiplot\nprint 'painted'\n"


def gnuplot_paint_script(layout, sine, spiral, walk, output, sources=None):
    """One paint as gnuplot commands: four plots with their ranges fitted to the data (found
    here, before the timing). The series come from data files (`sources`, name -> what
    gnuplot_file_source gives) or, without it, inline data blocks in the script itself."""
    def block(name, x, y):
        return "$%s << EOD\n%s\nEOD\n" % (name, "\n".join("%.17g %.17g" % p for p in zip(x, y)))

    sx, sy, sx2, sy2 = sine
    series = [(sx, sy), spiral, walk, walk]
    parts = []
    if sources is None:
        parts = [block("sine", sx, sy), block("cosine", sx2, sy2), block("spiral", *spiral),
                 block("walk", *walk)]
        sources = {name: "$" + name for name in ("sine", "cosine", "spiral", "walk")}
    parts += ["set output '%s'\n" % output, "set multiplot\n"]
    line = " with lines lc rgb 'black' lw 1"
    plots = [sources["sine"] + line + ", " + sources["cosine"] + line, sources["spiral"] + line,
             sources["walk"] + line, sources["walk"] + line]
    for n, (frame, plot) in enumerate(zip(layout.frames, plots)):
        def screen(left, top, width, height):
            return (left / layout.width, 1 - (top + height) / layout.height,
                    (left + width) / layout.width, 1 - top / layout.height)
        fx0, fy0, fx1, fy1 = screen(*frame)
        px0, py0, px1, py1 = screen(*plot_area(frame))
        parts.append("unset object\n")
        parts.append("set object 1 rect from screen %g,%g to screen %g,%g fc rgb '%s' "
                     "fs solid 1.0 noborder behind\n" % (fx0, fy0, fx1, fy1, FRAME_RGB))
        parts.append("set object 2 rect from screen %g,%g to screen %g,%g fc rgb '%s' "
                     "fs solid 1.0 noborder behind\n" % (px0, py0, px1, py1, PLOT_RGB))
        parts.append("set lmargin at screen %g\nset rmargin at screen %g\n"
                     "set bmargin at screen %g\nset tmargin at screen %g\n" % (px0, px1, py0, py1))
        # Each plot fitted to its own series; the cosine is drawn in the sine's scale.
        x, y = series[n]
        parts.append("set xrange [%.17g:%.17g]\nset yrange [%.17g:%.17g]\n"
                     % (min(x), max(x), min(y), max(y)))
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


def bench_gnuplot(layout, paints, warmup, png, source):
    """Paints through one gnuplot process; `source` is "pipe" (inline data blocks, sent with
    each paint's commands) or a data file kind ("binary", "text"). Returns {name: samples}.
    From files, each paint is timed in two parts: up to the last plot, and the end of the
    multiplot, where the png terminal encodes the image and writes it (to /dev/null); after
    each paint, an empty multiplot's end is timed too (a white image's encoding and writing)."""
    sine, spiral = sine_series(), spiral_series()
    all_walks = walks(paints + warmup)
    result = {}

    def add(name, n, value):
        if n >= warmup:
            result.setdefault(name, []).append(value)

    with tempfile.TemporaryDirectory(prefix="grelk-gnuplot-") as folder:
        if source == "pipe":
            sources = [None] * len(all_walks)
        else:
            sources = write_paint_files(folder, source, sine, spiral, all_walks)
        scripts = [gnuplot_paint_script(layout, sine, spiral, w, os.devnull, s)
                   for w, s in zip(all_walks, sources)]
        gp = Gnuplot(layout)
        try:
            for n, script in enumerate(scripts):
                if source == "pipe":
                    add("", n, gp.ask(script, "painted"))
                    continue
                drawing = gp.ask(script[:-len(GNUPLOT_END)] + "print 'drawn'\n", "drawn")
                encoding = gp.ask(GNUPLOT_END, "painted")
                add("", n, drawing + encoding)
                add(".drawing", n, drawing)
                add(".encoding", n, encoding)
                gp.ask("set output '%s'\nset multiplot\nprint 'drawn'\n" % os.devnull, "drawn")
                add(".encoding_empty", n, gp.ask(GNUPLOT_END, "painted"))
            if png:
                gp.ask(gnuplot_paint_script(layout, sine, spiral, all_walks[-1], png, sources[-1]),
                       "painted")
        finally:
            gp.close()
    return result


def draw_once_matplotlib(layout, png):
    """The whole-process peer: import matplotlib, draw the four plots once, save a PNG."""
    import numpy as np
    fig, canvas, axes, lines = matplotlib_figure(layout)
    matplotlib_set_paint(axes, lines, [np.array(v) for v in sine_series()],
                         [np.array(v) for v in spiral_series()],
                         [np.array(v) for v in walks(1)[0]])
    fig.savefig(png, dpi=fig.dpi)


def bench_launch(layout_path, layout, runs, folder):
    """Milliseconds from starting each peer's process until it has written its PNG and ended:
    Python importing matplotlib and drawing the plots (this script, --draw-once), and gnuplot
    running a script that reads binary data files written before. Each peer once unmeasured."""
    sine, spiral = sine_series(), spiral_series()
    walk = walks(1)[0]
    sources = write_paint_files(folder, "binary", sine, spiral, [walk])[0]
    gp_script = os.path.join(folder, "launch.gp")
    with open(gp_script, "w") as f:
        f.write(gnuplot_setup(layout))
        f.write(gnuplot_paint_script(layout, sine, spiral, walk, os.path.join(folder, "launch-gnuplot.png"),
                                     sources))
    commands = {
        "matplotlib": [sys.executable, "-s", "-B", os.path.abspath(__file__), "--layout",
                       layout_path, "--draw-once", os.path.join(folder, "launch-matplotlib.png")],
        "gnuplot": ["gnuplot", gp_script],
    }
    result = {name: [] for name in commands}
    for n in range(runs + 1):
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
    parser.add_argument("--gnuplot-pipe-paints", type=int, default=50)
    parser.add_argument("--gnuplot-inputs", default="binary,pipe",
                        help="comma-separated: binary, text (data files), pipe (inline blocks)")
    parser.add_argument("--warmup", type=int, default=10)
    parser.add_argument("--scaling-samples", type=int, default=15)
    parser.add_argument("--launch-runs", type=int, default=15)
    parser.add_argument("--layout", required=True,
                        help="grelk_bench's output, which gives the dialog's size and frames")
    parser.add_argument("--png-dir", help="where to save one paint of each peer, for a look")
    parser.add_argument("--draw-once", metavar="PNG", help="draw the plots once into PNG, and end")
    args = parser.parse_args()
    layout = Layout(args.layout)
    if args.draw_once:
        draw_once_matplotlib(layout, args.draw_once)
        return

    def png(name):
        return os.path.join(args.png_dir, name) if args.png_dir else None

    for peer, version in versions().items():
        print_note("peer.%s.version" % peer, version)
    print_samples("peer.matplotlib", "us",
                  bench_matplotlib(layout, args.matplotlib_paints, args.warmup,
                                   png("peer-matplotlib.png")))
    for source in args.gnuplot_inputs.split(","):
        name = "gnuplot" if source == "binary" else "gnuplot-" + source
        paints = args.gnuplot_pipe_paints if source == "pipe" else args.gnuplot_paints
        results = bench_gnuplot(layout, paints, args.warmup, png("peer-%s.png" % name), source)
        for part, samples in results.items():
            print_samples("peer.gnuplot" + ("" if source == "binary" else "." + source) + part,
                          "us", samples)
    for simplify in (True, False):
        for count, rates in bench_matplotlib_scaling(layout, args.scaling_samples,
                                                           simplify).items():
            print_samples("scaling.matplotlib.%s.%d" % ("simplified" if simplify else "exact", count),
                          "Mseg/s", rates)
    with tempfile.TemporaryDirectory(prefix="grelk-launch-") as folder:
        for name, samples in bench_launch(args.layout, layout, args.launch_runs, folder).items():
            print_samples("launch." + name, "ms", samples)


if __name__ == "__main__":
    main()
