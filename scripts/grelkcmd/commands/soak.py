"""scripts/soak.sh: installs what is missing, builds, and runs the long versions of the soak tests
under Wine on a private Xvfb: 10,000 paints, 500 minimize and restore cycles and 500 About boxes
against the live dialog, then event storms of a minute per seed; prints their figures.
"""
import os
import re
import time

from .. import packages
from ..build import Builds
from ..display import start_xvfb
from ..paths import WINE64, Paths
from ..prefix import Prefix


def main(session, arguments):
    paths = Paths(arguments)
    # Options (or the variables themselves) set the storm; --quick keeps the test command's counts.
    os.environ.update(arguments.storm)
    if not arguments.quick:
        os.environ.update(GRELK_SOAK_PAINTS='10000', GRELK_SOAK_CYCLES='500', GRELK_SOAK_ABOUTS='500')
        for name, default in (('GRELK_STORM_SECONDS', '60'), ('GRELK_STORM_SEEDS', '1 time time'),
                              ('GRELK_STORM_EVENTS', '1000000000')):
            os.environ[name] = os.environ.get(name) or default
    packages.need(session, *packages.COMMANDS['soak'])
    Builds(session, paths).win('soak_tests', 'wine_warmup')
    start_xvfb(session)
    Prefix(session, paths.prefix).start_wine(os.path.join(paths.win, 'tools', 'wine_warmup.exe'))

    out = os.path.join(paths.build, 'soak')
    os.makedirs(out, exist_ok=True)
    soak_log = os.path.join(out, 'soak.log')
    open(soak_log, 'w').close()
    failed = False
    for part in ('Soak/LongRun.*', 'EventStorm.*'):
        session.stage(part)
        start = time.monotonic()
        run_log = os.path.join(out, 'run.log')
        with open(run_log, 'w') as log:
            status = session.call([WINE64, os.path.join(paths.win, 'tests', 'dialogs', 'soak_tests.exe'),
                                   f'--gtest_filter={part}'], stdout=log, stderr=log)
        with open(run_log, encoding='utf-8', errors='replace') as f:
            text = f.read()
        # Each part's figures and failures with their replay lines; everything goes to the log.
        shown = []
        for line in text.splitlines():
            if (re.match(r'(soak|storm): |\[  FAILED  \] [^0-9]', line) or 'events; replay: ' in line) \
                    and 'started (replay' not in line and line not in shown:
                shown.append(line)
        for line in shown:
            print(line)
        if status != 0:
            failed = True
            # After a crash the last storm started is the one to replay.
            started = [line for line in text.splitlines() if 'started (replay' in line]
            if started:
                print(started[-1])
        with open(soak_log, 'a', encoding='utf-8') as f:
            f.write(text)
        session.say(f'{part}: {time.monotonic() - start:.0f} s')
    if failed:
        session.say(f'FAILED: see {soak_log}')
    return 1 if failed else 0
