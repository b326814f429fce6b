"""scripts/fuzz.sh: fuzzes FindMinMax and CAxisScale for longer than the test command does.
Builds the native sanitized fuzzer, keeps its corpus in the build folder (native/fuzz/corpus),
and leaves any input that breaks a property in native/fuzz/crashes.
"""
import os

from .. import packages
from ..build import Builds
from ..paths import ROOT, Paths
from ..options import FUZZ_SECONDS_MOST, Command, count, whole_number


def main(session, arguments):
    paths = Paths(arguments)
    packages.need(session, *COMMAND.packages)
    Builds(session, paths).native('plot_math_fuzzer')
    fuzz_dir = os.path.join(paths.native, 'fuzz')
    session.stage(f'fuzzing the plotting maths for {arguments.seconds} s')
    session.step([os.path.join(fuzz_dir, 'plot_math_fuzzer'), f'-max_total_time={arguments.seconds}', '-max_len=640',
                  '-print_final_stats=1', f'-artifact_prefix={fuzz_dir}/crashes/', os.path.join(fuzz_dir, 'corpus'),
                  os.path.join(ROOT, 'tests', 'fuzz', 'seeds')], show=True)
    return 0


COMMAND = Command(
    'fuzz', main=main, packages=('native',), variables=('GRELK_BUILD', 'GRELK_LOCK_SECONDS'),
    options=[count('SECONDS', whole_number(1, FUZZ_SECONDS_MOST),
                   f'how long to fuzz: a whole number from 1 to {FUZZ_SECONDS_MOST}, a week (default 600)', 600)],
    about="""\
Fuzzes FindMinMax and CAxisScale with the native sanitized fuzzer for SECONDS. Keeps its corpus in
native/fuzz/corpus in the build folder and leaves any input that breaks a property in
native/fuzz/crashes; native/fuzz/plot_math_fuzzer FILE replays one.""")
