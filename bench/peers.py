#!/usr/bin/python3
"""The same four plots drawn by matplotlib (Agg) and by gnuplot (png), timed per paint.

Prints the sample lines that bench/report.py reads, in microseconds per paint:
    sample  peer.matplotlib  us  v1 v2 ...
The data are Grelk's: the sine with its flattened cosine, the spiral, and a new random walk
from the C runtime's generator on every paint. Everything that is not the peer's own work
(generating the walks, writing gnuplot's data as text) happens before the timing starts.
"""
import argparse
import math
import os
import subprocess
import sys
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


def bench_matplotlib(paints, warmup, png):
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
    from matplotlib.patches import Rectangle
    import numpy as np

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

    def line(ax):
        return ax.plot([], [], color="black", linewidth=72 / dpi, antialiased=False,
                       solid_capstyle="butt", solid_joinstyle="miter")[0]

    lines = [line(axes[0]), line(axes[0]), line(axes[1]), line(axes[2]), line(axes[3])]
    sx, sy, sx2, sy2 = (np.array(v) for v in sine_series())
    px, py = (np.array(v) for v in spiral_series())
    walk_list = [(np.array(x), np.array(y)) for x, y in walks(paints + warmup)]

    def fit(ax, x, y):
        ax.set_xlim(x.min(), x.max())
        ax.set_ylim(y.min(), y.max())

    samples = []
    for n, (wx, wy) in enumerate(walk_list):
        start = time.perf_counter()
        lines[0].set_data(sx, sy)
        lines[1].set_data(sx2, sy2)
        fit(axes[0], sx, sy)
        lines[2].set_data(px, py)
        fit(axes[1], px, py)
        lines[3].set_data(wx, wy)
        fit(axes[2], wx, wy)
        lines[4].set_data(wx, wy)
        fit(axes[3], wx, wy)
        canvas.draw()
        elapsed = time.perf_counter() - start
        if n >= warmup:
            samples.append(elapsed * 1e6)
    if png:
        fig.savefig(png, dpi=dpi)
    return samples


def gnuplot_paint_script(sine, spiral, walk, output):
    """One paint as gnuplot commands: the data as inline blocks, then four plots with their
    ranges fitted to the data (found here, as writing the text is, before the timing)."""
    def block(name, x, y):
        return "$%s << EOD\n%s\nEOD\n" % (name, "\n".join("%.17g %.17g" % p for p in zip(x, y)))

    sx, sy, sx2, sy2 = sine
    series = [(sx, sy), spiral, walk, walk]
    parts = [block("sine", sx, sy), block("cosine", sx2, sy2), block("spiral", *spiral),
             block("walk", *walk), "set output '%s'\n" % output, "set multiplot\n"]
    plots = ["$sine with lines lc rgb 'black' lw 1, $cosine with lines lc rgb 'black' lw 1",
             "$spiral with lines lc rgb 'black' lw 1", "$walk with lines lc rgb 'black' lw 1",
             "$walk with lines lc rgb 'black' lw 1"]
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
    all_walks = walks(paints + warmup)
    scripts = [gnuplot_paint_script(sine, spiral, w, os.devnull) for w in all_walks]
    gp = subprocess.Popen(["gnuplot"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    gp.stdin.write(setup)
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
            gp.stdin.write(gnuplot_paint_script(sine, spiral, all_walks[-1], png))
            gp.stdin.flush()
            gp.stdout.readline()
    finally:
        gp.stdin.close()
        gp.wait()
    return samples


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--matplotlib-paints", type=int, default=300)
    parser.add_argument("--gnuplot-paints", type=int, default=200)
    parser.add_argument("--warmup", type=int, default=10)
    parser.add_argument("--png-dir", help="where to save one paint of each peer, for a look")
    args = parser.parse_args()

    def png(name):
        return os.path.join(args.png_dir, name) if args.png_dir else None

    for name, run, paints in (("matplotlib", bench_matplotlib, args.matplotlib_paints),
                              ("gnuplot", bench_gnuplot, args.gnuplot_paints)):
        samples = run(paints, args.warmup, png("peer-%s.png" % name))
        print("sample\tpeer.%s\tus\t%s" % (name, "\t".join("%.6g" % v for v in samples)))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
