"""scripts/test.sh: installs what is missing, builds, and runs every test: the pure maths natively
under AddressSanitizer and UndefinedBehaviorSanitizer, its fuzzer running alongside the tests
under Wine for 20 s (GRELK_FUZZ_SECONDS); then the Windows build under Wine on a private Xvfb, and the unit test
suites once more from a build with undefined-behaviour traps.

With a filter (-R, -E, -L, or anything after --) only the Wine tests it picks run and are
counted: the native tests and the fuzzer do not run, and the checked build is built and run only
if the filter picks one of its suites. The filter is tried first, with ctest -N on the Windows
build once Wine is up, so that one that matches no test fails before any test runs.

A failing suite does not stop the rest: every run and the fuzzer go to the end, the closing line
"tests: N passed, N failed, N skipped" counts them all (the fuzzer as one test; a test that skips
says why, as the format check does off Debian 12, and ends with ctest's SKIP_RETURN_CODE), and the
exit status is 1 if anything failed. A failed build still stops the command: at once, or for the
build with undefined-behaviour traps, which is made while the tests under Wine run, once they
have run.
"""
import os
import re
from xml.etree import ElementTree

from .. import packages
from ..build import CHECKED_LABEL, Builds
from ..display import start_xvfb
from ..paths import Paths
from ..prefix import X11_DRIVER_DESKTOP, Prefix
from ..session import indented
from ..options import Command, ctest_filters


class Counts:
    def __init__(self, session):
        self.session = session
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def ctest(self, *arguments):
        """Runs ctest to the end and adds its counts. A run that fails without a failing test in
        its summary (ctest itself could not run, a suite could not list its tests, or no test was
        found) counts as one failure, so that it cannot pass unseen."""
        results = self.session.tmp_file('ctest.xml')
        if os.path.exists(results):
            os.remove(results)
        status = self.session.call(['ctest', '--output-junit', results, *arguments])
        try:
            failed, total, skipped = summary(results)
        except (OSError, ElementTree.ParseError):
            failed = total = skipped = 0
        if status != 0 and failed == 0:
            self.session.say(f'ctest ended with status {status} and no failing test in its summary: '
                             'counted as one failure')
            failed, total = 1, total + 1
        self.passed += total - failed - skipped
        self.failed += failed
        self.skipped += skipped


def summary(path):
    """(failed, total, skipped) of ctest's JUnit file: each test that ran and passed, skipped (its
    SKIP_RETURN_CODE), or failed, a test that did not run for another reason (a fixture it needs
    failed) among the failed. Read from ctest's own record, not from its log, where a test's own
    output (another ctest's, say) could read as ctest's."""
    cases = ElementTree.parse(path).getroot().iter('testcase')
    failed = total = skipped = 0
    for case in cases:
        total += 1
        if case.find('skipped') is not None:
            skipped += 1
        elif case.get('status') != 'run':
            failed += 1
    return failed, total, skipped


def listed(session, *arguments):
    """How many tests ctest -N finds with `arguments`."""
    text = session.step(['ctest', '-N', *arguments], 'listing the tests')
    found = re.findall(r'^Total Tests: ([0-9]+)$', text, re.M)
    return int(found[-1]) if found else 0


def main(session, arguments):
    paths = Paths(arguments)
    filters = arguments.ctest
    # As many tests side by side as the machine has cores, and two at least: most of a test's time
    # is spent waiting for Wine and the X server. What tests share is declared in their
    # properties (RESOURCE_LOCK), so ctest keeps those apart.
    lanes = max(2, len(os.sched_getaffinity(0)))
    # The run commands that the tests start lay Grelk out at 96 dpi, whatever the caller's
    # GRELK_DPI: a test that wants another scale sets it.
    session.env.pop('GRELK_DPI', None)
    packages.need(session, *COMMAND.packages)
    builds = Builds(session, paths)
    counts = Counts(session)
    fuzz = None
    fuzz_log = os.path.join(paths.native, 'fuzz', 'last-run.log')
    if not filters:
        builds.native()
        session.stage('the native tests')
        counts.ctest('--test-dir', paths.native, '--output-on-failure', '--no-tests=error', '-j', str(lanes), '-LE',
                     'fuzz')

    builds.win()
    start_xvfb(session)
    # The tests that need a prefix of their own copy it from the seed; a test command beneath
    # another (one test proves a filter) leaves the seed to the one above.
    prefix = Prefix(session, paths.prefix)
    prefix.start_wine(os.path.join(paths.win, 'tools', 'wine_warmup.exe'),
                      seed=None if paths.own_prefix else paths.prefix_seed)
    window_managers = not paths.own_prefix
    checked = True
    if filters:
        session.stage('listing the tests that the filter picks')
        picked = listed(session, '--test-dir', paths.win, *filters)
        if picked == 0:
            session.fail(f'the filter {" ".join(filters)} matches no test of the Windows build: nothing to run',
                         '(ctest -N --test-dir build/win lists them all)')
        checked = listed(session, '--test-dir', paths.win, '-L', CHECKED_LABEL, *filters) > 0
        window_managers = window_managers and listed(session, '--test-dir', paths.win, '-L', '^window_manager$',
                                                     *filters) > 0
        session.say(f'the filter picks {picked} tests' + ('' if checked else
                                                           ', none of the suites built with undefined-behaviour traps'))
    if window_managers:
        # A seed with the run command's settings on a desktop, for the window-manager tests:
        # written once here rather than by each of them at once.
        Prefix(session, paths.prefix_seed + '-desktop', X11_DRIVER_DESKTOP).ensure(copy_of=paths.prefix_seed)
    # Built while the tests under Wine run, most of whose time is spent waiting for Wine and the
    # X server.
    checked_build = builds.win_checked(background=True) if checked else None
    if not filters:
        # Once the builds that keep every core busy are done: the tests under Wine leave room.
        session.stage('fuzzing the plotting maths in the background')
        with open(fuzz_log, 'w') as log:
            fuzz = session.spawn(['ctest', '--test-dir', paths.native, '--no-tests=error', '-V', '-L', 'fuzz'],
                                 stdout=log, stderr=log)
    session.stage(f'the tests under Wine, {lanes} at a time')
    counts.ctest('--test-dir', paths.win, '--output-on-failure', '--no-tests=error', '-j', str(lanes), *filters)
    if checked:
        if checked_build:
            checked_build.finish()
        session.stage(f'the unit tests under Wine, built with undefined-behaviour traps, {lanes} at a time')
        counts.ctest('--test-dir', paths.win_checked, '--output-on-failure', '--no-tests=error', '-j', str(lanes),
                     '-L', CHECKED_LABEL, *filters)
    if fuzz:
        session.stage('waiting for the fuzzer')
        status = fuzz.wait()
        with open(fuzz_log, encoding='utf-8', errors='replace') as f:
            text = f.read()
        if status == 0:
            indented('\n'.join(re.findall(r'Done [0-9]+ runs in [0-9]+ second.*', text)))
            counts.passed += 1
        else:
            indented('\n'.join(text.splitlines()[-80:]))
            session.say(f'the fuzzer failed; its whole output is in {fuzz_log}')
            counts.failed += 1
    print(f'tests: {counts.passed} passed, {counts.failed} failed, {counts.skipped} skipped', flush=True)
    return 1 if counts.failed else 0


COMMAND = Command(
    'test', main=main, packages=('build', 'wine', 'display', 'test', 'native'),
    variables=('GRELK_BUILD', 'GRELK_WINEPREFIX', 'GRELK_LOCK_SECONDS', 'WINEDEBUG', 'GRELK_STORM_SECONDS',
               'GRELK_STORM_SEEDS', 'GRELK_STORM_EVENTS'),
    options=ctest_filters(), after_dashes='both Wine ctest runs as it is, e.g. -- -V',
    about="""\
Installs what is missing, builds, and runs every test: the plotting maths natively with
sanitizers and its fuzzer for 20 s, then every suite under Wine on a private Xvfb, and the unit
suites once more from a build with undefined-behaviour traps, as many tests at a time as the
machine has cores. Ends "tests: N passed, N failed, N skipped" (the format check runs on
Debian 12 only and is skipped elsewhere); fails if any failed. With a filter only the Wine tests
it picks run and are counted (the native tests and the fuzzer do not run); a filter that matches
no test fails as soon as the Windows build is listed, before any test runs. -L unit is the fast
loop: the panel, its maths and the dialogs in-process.""",
    notes="""\
The fuzzer's time is the native build's CMake setting GRELK_FUZZ_SECONDS (default 20):
cmake -DGRELK_FUZZ_SECONDS=60 <build folder>/native""")
