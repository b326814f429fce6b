"""scripts/bench.sh: installs what is missing, builds, and runs the benchmarks: Grelk's paints
under Wine on a private Xvfb, Grelk's launch to first paint against Wine's floor (and once in a
fresh prefix), then Cairo (a native program built here), matplotlib and gnuplot drawing the same
plots; prints one table. --quick makes a short smoke run whose figures are too few to quote,
without the cold start.
"""
import os
import shutil

from .. import packages
from ..build import Builds
from ..display import start_xvfb
from ..paths import ROOT, WINE64, Paths
from ..prefix import Prefix
from ..session import Failed, indented
from ..options import Command, flag

# Debian's interpreter, whichever python3 comes first on PATH: the peers are Debian's packages.
# -s leaves the user's own site-packages out, -B writes no __pycache__ into the sources.
PYTHON = ['/usr/bin/python3', '-s', '-B']


def main(session, arguments):
    paths = Paths(arguments)
    packages.need(session, *COMMAND.packages)
    out = os.path.join(paths.build, 'bench')
    grelk_args, launch_args, peer_args, cairo_args = [], [], [], []
    cold = None
    if arguments.quick:
        grelk_args = ['--memory-paints', '200', '--blocks', '10', '--per-block', '5', '--scaling-samples', '3']
        launch_args = ['--runs', '3']
        peer_args = ['--matplotlib-paints', '20', '--gnuplot-paints', '10', '--warmup', '2', '--scaling-samples', '3',
                     '--launch-runs', '2']
        cairo_args = ['--blocks', '10', '--per-block', '5', '--scaling-samples', '3']
    else:
        cold = os.path.join(out, 'cold-prefix')  # made for the cold start, removed after

    builds = Builds(session, paths)
    builds.win('Grelk', 'grelk_bench', 'grelk_launch', 'launch_floor', 'wine_warmup')
    # The Cairo peer, built natively with the host's compiler in Release, as the program's
    # benchmarks are.
    cairo_build = os.path.join(paths.build, 'bench-cairo')
    builds.cmake('building the Cairo peer', cairo_build,
                 ['-S', os.path.join(ROOT, 'bench', 'peers', 'cairo'), '-DCMAKE_BUILD_TYPE=Release'], [])
    shutil.rmtree(os.path.join(out, 'series'), ignore_errors=True)  # afresh each run
    os.makedirs(os.path.join(out, 'series'))
    start_xvfb(session)
    warmup = os.path.join(paths.win, 'tools', 'wine_warmup.exe')
    cold_prefix = None
    if cold:
        shutil.rmtree(cold, ignore_errors=True)
        cold_prefix = Prefix(session, cold)
        cold_prefix.ensure()  # its wineserver has ended when this returns

        def stop_cold():
            cold_prefix.stop_wine()
            cold_prefix.let_go()
            shutil.rmtree(cold, ignore_errors=True)
        session.at_end.append(stop_cold)
        launch_args += ['--cold-prefix', cold, '--wine', WINE64]
    Prefix(session, paths.prefix).start_wine(warmup)

    def measure(what, tsv, argv):
        """One benchmark, its samples to TSV. One that fails logs its reason there (an "error"
        note) or on standard error: the step is named with its errors, or else the end of its
        TSV, and the command stops."""
        session.stage(what)
        with open(tsv, 'w') as f:
            status = session.call(argv, stdout=f)
        if status == 0:
            return
        with open(tsv, encoding='utf-8', errors='replace') as f:
            lines = f.read().splitlines()
        if lines:
            session.say(f'{what}: failed with exit code {status}; from {tsv}:')
            errors = [line for line in lines if line.startswith('note\terror\t')]
            indented('\n'.join(errors or lines[-5:]))
        else:
            session.say(f'{what}: failed with exit code {status} and wrote nothing to {tsv} (its messages are above)')
        raise Failed(status)

    # Other work on the machine shows in every figure: the table notes the load before and after.
    report = os.path.join(ROOT, 'bench', 'report', 'report.py')
    load_before = session.step(PYTHON + [report, '--load-now']).strip()
    measure('Grelk under Wine', os.path.join(out, 'grelk.tsv'),
            [WINE64, os.path.join(paths.win, 'bench', 'paint', 'grelk_bench.exe'), *grelk_args, '--lines-out',
             os.path.join(out, 'grelk-lines.pgm'), '--series-out', os.path.join(out, 'series')])
    measure("launch to first paint: Grelk, Wine's floor" + (', then the cold start' if cold else ''),
            os.path.join(out, 'launch.tsv'),
            [WINE64, os.path.join(paths.win, 'bench', 'launch', 'grelk_launch.exe'), '--grelk',
             os.path.join(paths.win, 'Grelk.exe'), '--floor', os.path.join(paths.win, 'bench', 'launch',
                                                                          'launch_floor.exe'), *launch_args])
    if cold_prefix:
        cold_prefix.stop_wine()
        shutil.rmtree(cold, ignore_errors=True)
    measure('Cairo', os.path.join(out, 'cairo.tsv'),
            [os.path.join(cairo_build, 'cairo_peer'), *cairo_args, '--png', os.path.join(out, 'peer-cairo.png'),
             '--grelk-lines', os.path.join(out, 'grelk-lines.pgm')])
    measure('matplotlib and gnuplot', os.path.join(out, 'peers.tsv'),
            PYTHON + [os.path.join(ROOT, 'bench', 'peers', 'peers.py'), *peer_args, '--layout',
                      os.path.join(out, 'grelk.tsv'), '--series', os.path.join(out, 'series'), '--png-dir', out])
    # The table, then a FAILED line for each pixel check that failed, figure without samples or
    # error.
    session.stage('the table')
    wine_version = session.step([WINE64, '--version']).strip()
    table = os.path.join(out, 'table.txt')
    status, text = session.capture(PYTHON + [report, '--wine', wine_version, '--load-before', load_before,
                                             *[os.path.join(out, n) for n in ('grelk.tsv', 'launch.tsv', 'cairo.tsv',
                                                                              'peers.tsv')]])
    print(text, end='', flush=True)
    with open(table, 'w', encoding='utf-8') as f:
        f.write(text)
    if status != 0:
        session.fail(f'the benchmark failed: see the FAILED lines above (also in {table})')
    return 0


COMMAND = Command(
    'bench', main=main, packages=('build', 'wine', 'display', 'bench'),
    variables=('GRELK_BUILD', 'GRELK_WINEPREFIX', 'GRELK_LOCK_SECONDS', 'WINEDEBUG'),
    options=[flag('--quick', 'a short smoke run whose figures are too few to quote, without the cold start')],
    about="""\
Installs what is missing, builds, and runs the benchmarks: Grelk's paints and its launch under
Wine on a private Xvfb, then Cairo, matplotlib and gnuplot drawing the same plots; prints one
table (bench/README.md says how to read it) and leaves it with the samples in bench/ in the build
folder. Fails, naming the step and its reason, if a benchmark fails, and after the table if a
pixel check fails, a figure has no samples or a benchmark reported an error.""")
