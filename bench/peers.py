#!/usr/bin/python3
"""The same four plots drawn by matplotlib (Agg) and by gnuplot (png), timed per paint.

Prints the sample lines that bench/report.py reads:
    sample  peer.matplotlib  us  v1 v2 ...
The data are Grelk's: the sine with its flattened cosine, the spiral, and a new random walk
from the C runtime's generator on every paint. Everything that is not the peer's own work
(generating the walks, writing gnuplot's data files or inline text) happens before the timing
starts. Also: matplotlib drawing walks of 1e3 to 1e6 samples (Mseg/s, like Plot's scaling
rows), and each peer as a whole process from its start until its PNG is written (ms).
"""
import argparse
import array
import math
import os
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1167, 652  # the dialog's client area
# (left, top, width, height) of the frames in the dialog: sine, spiral, walk, large walk.
FRAMES = [(720, 68, 432, 176), (720, 253, 432, 185), (720, 448, 432, 185), (9, 68, 702, 566)]
FRAME_RGB = "#c89664"  # the panel's colours: light brown border, mid-blue plot area
PLOT_RGB = "#4696e6"
SAMPLES = 1000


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


def walks(count):
    """The first `count` walks of the program, continuing one C runtime random stream."""
    state = 1
    result = []
    for _ in range(count):
        x = y = 0.0
        xs, ys = [], []
        for _ in range(SAMPLES):
            state = (state * 214013 + 2531011) & 0xFFFFFFFF
            x += ((state >> 16) & 0x7FFF) % 3 - 1
            state = (state * 214013 + 2531011) & 0xFFFFFFFF
            y += ((state >> 16) & 0x7FFF) % 3 - 1
            xs.append(x)
            ys.append(y)
        result.append((xs, ys))
    return result


def plot_area(frame):
    left, top, width, height = frame
    return left + 4, top + 4, width - 8, height - 8


def crt_walk(count):
    """The walk of `count` samples that Plot's scaling rows draw: a fresh C runtime stream."""
    import numpy as np
    state = 1
    steps = []
    for _ in range(2 * count):
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        steps.append(((state >> 16) & 0x7FFF) % 3 - 1)
    steps = np.array(steps, dtype=np.float64)
    return np.cumsum(steps[0::2]), np.cumsum(steps[1::2])


def matplotlib_figure():
    """The dialog's four panels as an Agg figure: (figure, canvas, axes, the five lines)."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
    from matplotlib.patches import Rectangle

    dpi = 100
    fig = Figure(figsize=(WIDTH / dpi, HEIGHT / dpi), dpi=dpi, facecolor="white")
    canvas = FigureCanvasAgg(fig)

    def figure_box(left, top, width, height):
        return left / WIDTH, 1 - (top + height) / HEIGHT, width / WIDTH, height / HEIGHT

    axes = []
    for frame in FRAMES:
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


def bench_matplotlib(paints, warmup, png):
    import numpy as np
    fig, canvas, axes, lines = matplotlib_figure()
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


def bench_matplotlib_scaling(samples, simplify):
    """Millions of segments a second of one line of the walk fitted to a 702 x 566 plot area,
    drawn with line.draw onto the figure already drawn (as Plot draws onto its panel), with
    matplotlib's path simplification on (as it ships) or off. Each sample draws the line as
    often as Plot's does, at least 1e5 segments. Returns {count: samples}."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure

    dpi = 100
    fig = Figure(figsize=(702 / dpi, 566 / dpi), dpi=dpi)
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


GNUPLOT_SETUP = ("set terminal png size %d,%d background '#ffffff'\n" % (WIDTH, HEIGHT) +
                 "set print '-'\nunset key\nunset border\nunset tics\nset offsets 0,0,0,0\n")


def gnuplot_paint_script(sine, spiral, walk, output, sources=None):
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
    for n, (frame, plot) in enumerate(zip(FRAMES, plots)):
        def screen(left, top, width, height):
            return (left / WIDTH, 1 - (top + height) / HEIGHT,
                    (left + width) / WIDTH, 1 - top / HEIGHT)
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
    parts.append("unset multiplot\nprint 'painted'\n")
    return "".join(parts)


def bench_gnuplot(paints, warmup, png):
    setup = ("set terminal png size %d,%d background '#ffffff'\n" % (WIDTH, HEIGHT) +
             "set print '-'\nunset key\nunset border\nunset tics\nset offsets 0,0,0,0\n")
    sine, spiral = sine_series(), spiral_series()


def bench_gnuplot(paints, warmup, png, source):
    """Paints through one gnuplot process; `source` is "pipe" (inline data blocks, sent with
    each paint's commands) or a data file kind ("binary", "text")."""
    sine, spiral = sine_series(), spiral_series()
    all_walks = walks(paints + warmup)
    with tempfile.TemporaryDirectory(prefix="grelk-gnuplot-") as folder:
        if source == "pipe":
            sources = [None] * len(all_walks)
        else:
            sources = write_paint_files(folder, source, sine, spiral, all_walks)
        scripts = [gnuplot_paint_script(sine, spiral, w, os.devnull, s)
                   for w, s in zip(all_walks, sources)]
        gp = subprocess.Popen(["gnuplot"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        gp.stdin.write(GNUPLOT_SETUP)
        samples = []
        try:
            for n, script in enumerate(scripts):
                start = time.perf_counter()
                gp.stdin.write(script)
                gp.stdin.flush()
                if gp.stdout.readline().strip() != "painted":
                    raise RuntimeError("gnuplot stopped answering")
                elapsed = time.perf_counter() - start
                if n >= warmup:
                    samples.append(elapsed * 1e6)
            if png:
                gp.stdin.write(gnuplot_paint_script(sine, spiral, all_walks[-1], png, sources[-1]))
                gp.stdin.flush()
                gp.stdout.readline()
        finally:
            gp.stdin.close()
            gp.wait()
    return samples


def draw_once_matplotlib(png):
    """The whole-process peer: import matplotlib, draw the four plots once, save a PNG."""
    import numpy as np
    fig, canvas, axes, lines = matplotlib_figure()
    matplotlib_set_paint(axes, lines, [np.array(v) for v in sine_series()],
                         [np.array(v) for v in spiral_series()],
                         [np.array(v) for v in walks(1)[0]])
    fig.savefig(png, dpi=fig.dpi)


def bench_launch(runs, folder):
    """Milliseconds from starting each peer's process until it has written its PNG and ended:
    Python importing matplotlib and drawing the plots (this script, --draw-once), and gnuplot
    running a script that reads binary data files written before. Each peer once unmeasured."""
    sine, spiral = sine_series(), spiral_series()
    walk = walks(1)[0]
    sources = write_paint_files(folder, "binary", sine, spiral, [walk])[0]
    gp_script = os.path.join(folder, "launch.gp")
    with open(gp_script, "w") as f:
        f.write(GNUPLOT_SETUP)
        f.write(gnuplot_paint_script(sine, spiral, walk, os.path.join(folder, "launch-gnuplot.png"),
                                     sources))
    commands = {
        "matplotlib": [sys.executable, os.path.abspath(__file__), "--draw-once",
                       os.path.join(folder, "launch-matplotlib.png")],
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
    parser.add_argument("--png-dir", help="where to save one paint of each peer, for a look")
    parser.add_argument("--draw-once", metavar="PNG", help="draw the plots once into PNG, and end")
    args = parser.parse_args()
    if args.draw_once:
        draw_once_matplotlib(args.draw_once)
        return

    def png(name):
        return os.path.join(args.png_dir, name) if args.png_dir else None

    print_samples("peer.matplotlib", "us",
                  bench_matplotlib(args.matplotlib_paints, args.warmup, png("peer-matplotlib.png")))
    for source in args.gnuplot_inputs.split(","):
        name = "gnuplot" if source == "binary" else "gnuplot-" + source
        paints = args.gnuplot_pipe_paints if source == "pipe" else args.gnuplot_paints
        samples = bench_gnuplot(paints, args.warmup, png("peer-%s.png" % name), source)
        print_samples("peer.gnuplot" + ("" if source == "binary" else "." + source), "us", samples)
    for simplify in (True, False):
        for count, rates in bench_matplotlib_scaling(args.scaling_samples, simplify).items():
            print_samples("scaling.matplotlib.%s.%d" % ("simplified" if simplify else "exact", count),
                          "Mseg/s", rates)
    with tempfile.TemporaryDirectory(prefix="grelk-launch-") as folder:
        for name, samples in bench_launch(args.launch_runs, folder).items():
            print_samples("launch." + name, "ms", samples)


if __name__ == "__main__":
    main()
