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
from ..options import Command, flag, seeds, value, whole_number


def main(session, arguments):
    paths = Paths(arguments)
    # Options (or the variables themselves) set the storm; --quick keeps the test command's counts.
    env = session.env
    env.update({name: str(arguments.get(name)) for name in ('GRELK_STORM_SECONDS', 'GRELK_STORM_SEEDS',
                                                            'GRELK_STORM_EVENTS') if arguments.get(name)})
    if not arguments.quick:
        env.update(GRELK_SOAK_PAINTS='10000', GRELK_SOAK_CYCLES='500', GRELK_SOAK_ABOUTS='500')
        for name, default in (('GRELK_STORM_SECONDS', '60'), ('GRELK_STORM_SEEDS', '1 time time'),
                              ('GRELK_STORM_EVENTS', '1000000000')):
            env[name] = env.get(name) or default
    packages.need(session, *COMMAND.packages)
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


COMMAND = Command(
    'soak', main=main, packages=('build', 'wine', 'display'),
    variables=('GRELK_STORM_SECONDS', 'GRELK_STORM_SEEDS', 'GRELK_STORM_EVENTS', 'GRELK_BUILD', 'GRELK_WINEPREFIX',
               'GRELK_LOCK_SECONDS', 'WINEDEBUG'),
    options=[value('--seconds', 'S', whole_number(1), 'storm length per seed in seconds (default 60)',
                   'GRELK_STORM_SECONDS'),
             value('--seeds', '"SEED..."', seeds, 'storm seeds apart by spaces or commas: whole numbers, or "time" '
                   'for one from the clock (default "1 time time")', 'GRELK_STORM_SEEDS'),
             value('--events', 'N', whole_number(1), 'storm events per seed, to replay a failed storm exactly '
                   '(default: no limit)', 'GRELK_STORM_EVENTS'),
             flag('--quick', "the test command's counts, for a smoke run of this command")],
    about="""\
Installs what is missing, builds, and runs the long soak tests under Wine on a private Xvfb:
10,000 paints, 500 minimize and restore cycles and 500 About boxes against the live dialog, then
an event storm per seed; prints their figures and any failed storm's replay line. Everything goes
to soak/soak.log in the build folder.""")
