"""Every command's arguments and the environment values it reads, read the same way for all of
them before anything else is done: --help (or -h) prints the usage on standard output; a wrong
argument or a bad value of a variable raises UsageError, which the driver prints with the usage on
standard error, ending with exit status 2, before anything is installed, built or started.

Each variable is described and checked once, in VARIABLES; each command lists the variables it
reads in COMMANDS and parses its own arguments with the helpers here.
"""
import os
import re
import sys
from dataclasses import dataclass, field

from .paths import BOUNDS, ROOT

sys.path.insert(0, os.path.join(ROOT, 'tools'))
import grelkenv  # noqa: E402


class UsageError(Exception):
    pass


class Help(Exception):
    pass


# What each value may be ----------------------------------------------------------------------

def whole_number(low, high=None):
    """A check of a whole number written without a sign, from `low` up to `high`."""
    def check(name, value):
        if not re.fullmatch(r'[0-9]+', value) or int(value) < low:
            raise UsageError(f'{name} takes a whole number of {low} or more, not {value!r}')
        if high is not None and int(value) > high:
            raise UsageError(f'{name} takes a whole number from {low} to {high}, not {value!r}')
        return int(value)
    return check


SEEDS = re.compile(r'[ ,]*([0-9]+|time)([ ,]+([0-9]+|time))*[ ,]*')


def seeds(name, value):
    """Words apart by spaces or commas, as the storm test reads them."""
    if not SEEDS.fullmatch(value):
        raise UsageError(f'{name} takes whole numbers or "time", one or more, not {value!r}')
    return value


def folder_to_be(name, value):
    """A folder that may not exist yet, but is no file; absolute (Wine rejects a relative
    WINEPREFIX)."""
    path = os.path.realpath(value)
    if os.path.exists(path) and not os.path.isdir(path):
        raise UsageError(f'{name} names {path}, which is not a folder')
    return path


def existing_folder(name, value):
    path = os.path.realpath(value)
    if not os.path.isdir(path):
        raise UsageError(f'{name} names {path}, which is not a folder')
    return path


def file_in_existing_folder(name, value):
    path = os.path.realpath(value)
    folder = os.path.dirname(path)
    if os.path.isdir(path):
        raise UsageError(f'{name} names {path}, which is a folder, not a file')
    if not os.path.isdir(folder):
        raise UsageError(f'{name} names a file in {folder}, which is not a folder')
    if not os.access(folder, os.W_OK):
        raise UsageError(f'{name} names a file in {folder}, where this user cannot write')
    return path


def text(name, value):
    return value


def scale(name, value):
    """A scale in dots per inch, checked as tools/grelkenv.py desktop-dpi checks GRELK_DPI."""
    try:
        return grelkenv.dpi_setting(value)
    except ValueError as error:
        raise UsageError(str(error)) from None


# Zip keeps the times of 1980 to 2107 (DOS times); a release's files get this one.
ZIP_EPOCH_FIRST = 315532800   # 1980-01-01
ZIP_EPOCH_LAST = 4354819199   # 2107-12-31
FUZZ_SECONDS_MOST = 7 * 24 * 3600
LOCK_SECONDS_DEFAULT = BOUNDS['lock']

# name: (its lines in the usage, its check); an empty value counts as unset.
# clang-format off
VARIABLES = {
    'DISPLAY':             (['shows Grelk there until it is closed (in the prefix wineprefix-desktop); unset,',
                             'or a display that does not answer: a private Xvfb and a screenshot'], text),
    'GRELK_DPI':           (["Grelk's scale in dots per inch, 96 to 480 (default: on a desktop its",
                             "scale, from Xft.dpi or the X screen's resolution; without one 96)"], scale),
    'GRELK_SCREENSHOT':    (['where the screenshot goes (default: grelk.png in the build folder)'],
                            file_in_existing_folder),
    'GRELK_BUILD':         (['the build folder (default: build/ in the checkout)'], folder_to_be),
    'GRELK_WINEPREFIX':    (['the Wine prefix (default: wineprefix in the build folder)'], folder_to_be),
    'GRELK_LOCK_SECONDS':  (['how long to wait for another command that holds the build folder or the',
                             f'prefix before giving up (default {LOCK_SECONDS_DEFAULT})'], whole_number(0)),
    'WINEDEBUG':           (["Wine's debug channels (default -all,err+module)"], text),
    'SOURCE_DATE_EPOCH':   (["the time of every file in the zip (default: the commit's time)"],
                            whole_number(ZIP_EPOCH_FIRST, ZIP_EPOCH_LAST)),
    'GRELK_STORM_SECONDS': (['as --seconds'], whole_number(1)),
    'GRELK_STORM_SEEDS':   (['as --seeds'], seeds),
    'GRELK_STORM_EVENTS':  (['as --events'], whole_number(1)),
    'TMPDIR':              (['where the two clones are made and built (default /tmp)'], existing_folder),
}
# clang-format on


# The commands' arguments ---------------------------------------------------------------------

@dataclass
class Arguments:
    """What the command line and the environment gave, checked."""
    values: dict = field(default_factory=dict)  # a variable's checked value, by name
    quick: bool = False
    ctest: list = field(default_factory=list)   # test: the filters for ctest
    seconds: int = 0                            # fuzz
    storm: dict = field(default_factory=dict)   # soak: the storm's variables from options
    remove: bool = False                        # debian13: remove the root, and nothing else

    def get(self, name, default=None):
        return self.values.get(name, default)


def _value(arguments, at):
    if at + 1 >= len(arguments):
        raise UsageError(f'{arguments[at]} needs a value')
    return arguments[at + 1]


def _no_arguments(arguments, got):
    for argument in arguments:
        _help(argument)
        raise UsageError(f'unknown argument: {argument}')


def _help(argument):
    if argument in ('-h', '--help'):
        raise Help()


def _test(arguments, got, remove=False):
    at = 0
    while at < len(arguments):
        argument = arguments[at]
        _help(argument)
        if remove and argument == '--remove':
            got.remove = True
            at += 1
        elif argument in ('-R', '-E', '-L'):
            value = _value(arguments, at)
            if not value:
                raise UsageError(f'{argument} needs a value that is not empty')
            got.ctest += [argument, value]
            at += 2
        elif argument == '--':
            got.ctest += arguments[at + 1:]
            return
        else:
            raise UsageError(f'unknown argument: {argument}')


def _debian13(arguments, got):
    """--remove, or the test command's filters, which go to the test command in the root."""
    _test(arguments, got, remove=True)


def _bench(arguments, got):
    for argument in arguments:
        _help(argument)
        if argument != '--quick':
            raise UsageError(f'unknown argument: {argument}')
        got.quick = True


def _soak(arguments, got):
    checks = {'--seconds': ('GRELK_STORM_SECONDS', whole_number(1)), '--events': ('GRELK_STORM_EVENTS', whole_number(1)),
              '--seeds': ('GRELK_STORM_SEEDS', seeds)}
    at = 0
    while at < len(arguments):
        argument = arguments[at]
        _help(argument)
        if argument in checks:
            variable, check = checks[argument]
            got.storm[variable] = str(check(argument, _value(arguments, at)))
            at += 2
        elif argument == '--quick':
            got.quick = True
            at += 1
        else:
            raise UsageError(f'unknown argument: {argument}')


def _fuzz(arguments, got):
    for argument in arguments:
        _help(argument)
        if argument.startswith('-'):
            raise UsageError(f'unknown option: {argument}')
        if got.seconds:
            raise UsageError(f"one number of seconds at most, not '{got.seconds}' and '{argument}'")
        got.seconds = whole_number(1, FUZZ_SECONDS_MOST)('SECONDS', argument)
    got.seconds = got.seconds or 600


@dataclass
class Command:
    usage: str
    environment: tuple
    parse: object = _no_arguments


COMMANDS = {
    'run': Command("""\
usage: scripts/run.sh [-h | --help]

Installs what is missing, builds, and runs Grelk.exe under Wine: on your desktop until you close
it, laid out at the desktop's scale, or without one on a private Xvfb at 96 dpi, where it saves a
screenshot of the dialog's complete first paint, prints the screenshot's path and presses OK.
Fails if Grelk could not show its dialog or ended with another exit code than 0.

  -h, --help   print this and exit
""", ('DISPLAY', 'GRELK_DPI', 'GRELK_SCREENSHOT', 'GRELK_BUILD', 'GRELK_WINEPREFIX', 'GRELK_LOCK_SECONDS', 'WINEDEBUG')),
    'test': Command("""\
usage: scripts/test.sh [-R REGEX] [-E REGEX] [-L LABEL] [-- CTEST-ARGUMENT...]

Installs what is missing, builds, and runs every test: the plotting maths natively with
sanitizers and its fuzzer for 20 s, then every suite under Wine on a private Xvfb, and the unit
suites once more from a build with undefined-behaviour traps. Ends "tests: N passed, N failed,
N skipped" (the format check runs on Debian 12 only and is skipped elsewhere); fails if any
failed. With a filter only the Wine tests it picks run and are counted (the native
tests and the fuzzer do not run); a filter that matches no test fails as soon as the Windows
build is listed, before any test runs.

  -R REGEX     only the Wine tests whose names match (ctest -R), e.g. -R 'CDialog|PlotPixels'
  -E REGEX     leave out the Wine tests whose names match (ctest -E)
  -L LABEL     only the Wine tests with a label that matches (ctest -L)
  -- ...       everything after it goes to both Wine ctest runs as it is, e.g. -- -V
  -h, --help   print this and exit

The fuzzer's time is the native build's CMake setting GRELK_FUZZ_SECONDS (default 20):
cmake -DGRELK_FUZZ_SECONDS=60 <build folder>/native
""", ('GRELK_BUILD', 'GRELK_WINEPREFIX', 'GRELK_LOCK_SECONDS', 'WINEDEBUG', 'GRELK_STORM_SECONDS',
      'GRELK_STORM_SEEDS', 'GRELK_STORM_EVENTS'), _test),
    'bench': Command("""\
usage: scripts/bench.sh [--quick]

Installs what is missing, builds, and runs the benchmarks: Grelk's paints and its launch under
Wine on a private Xvfb, then Cairo, matplotlib and gnuplot drawing the same plots; prints one
table (bench/README.md says how to read it) and leaves it with the samples in bench/ in the build
folder. Fails, naming the step and its reason, if a benchmark fails, and after the table if a
pixel check fails, a figure has no samples or a benchmark reported an error.

  --quick      a short smoke run whose figures are too few to quote, without the cold start
  -h, --help   print this and exit
""", ('GRELK_BUILD', 'GRELK_WINEPREFIX', 'GRELK_LOCK_SECONDS', 'WINEDEBUG'), _bench),
    'release': Command("""\
usage: scripts/release.sh [-h | --help]

Builds Grelk.exe from a clean checkout of the committed HEAD and packs it with LICENSE,
THIRD-PARTY-NOTICES.txt and README.txt into Grelk-<version>-win64.zip in the build folder, with
its SHA-256 beside it; prints the zip's path last. Refuses a tree with uncommitted changes to
tracked files; untracked files never reach the zip. The same commit gives the same bytes.

  -h, --help   print this and exit
""", ('GRELK_BUILD', 'GRELK_LOCK_SECONDS', 'SOURCE_DATE_EPOCH')),
    'soak': Command("""\
usage: scripts/soak.sh [--seconds S] [--seeds "SEED..."] [--events N] [--quick]

Installs what is missing, builds, and runs the long soak tests under Wine on a private Xvfb:
10,000 paints, 500 minimize and restore cycles and 500 About boxes against the live dialog, then
an event storm per seed; prints their figures and any failed storm's replay line. Everything goes
to soak/soak.log in the build folder.

  --seconds S        storm length per seed in seconds (default 60)
  --seeds "SEED..."  storm seeds apart by spaces or commas: whole numbers, or "time" for one
                     from the clock (default "1 time time")
  --events N         storm events per seed, to replay a failed storm exactly (default: no limit)
  --quick            the test command's counts, for a smoke run of this command
  -h, --help         print this and exit
""", ('GRELK_STORM_SECONDS', 'GRELK_STORM_SEEDS', 'GRELK_STORM_EVENTS', 'GRELK_BUILD', 'GRELK_WINEPREFIX',
      'GRELK_LOCK_SECONDS', 'WINEDEBUG'), _soak),
    'fuzz': Command(f"""\
usage: scripts/fuzz.sh [SECONDS]

Fuzzes FindMinMax and CAxisScale with the native sanitized fuzzer for SECONDS (a whole number
from 1 to {FUZZ_SECONDS_MOST}, a week; default 600). Keeps its corpus in native/fuzz/corpus in the
build folder and leaves any input that breaks a property in native/fuzz/crashes;
native/fuzz/plot_math_fuzzer FILE replays one.

  -h, --help   print this and exit
""", ('GRELK_BUILD', 'GRELK_LOCK_SECONDS'), _fuzz),
    'check_release': Command("""\
usage: scripts/check_release.sh [-h | --help]

Checks that the release is reproducible: runs scripts/release.sh in two fresh clones of the
committed HEAD, in folders of different names and depths, one after the other, and compares the
two zips byte for byte. Prints both SHA-256 sums; fails if they differ. Uncommitted changes are
not part of the check, and GRELK_BUILD is not used: each clone builds in its own build/.

  -h, --help   print this and exit
""", ('TMPDIR', 'SOURCE_DATE_EPOCH')),
    'debian13': Command("""\
usage: scripts/debian13.sh [--remove] [-R REGEX] [-E REGEX] [-L LABEL] [-- CTEST-ARGUMENT...]

Proves the committed HEAD on Debian 13 with Wine 10, as root: makes a Debian 13 root once in
debian13/root in the build folder (mmdebstrap from the mirror this machine uses; about 2 minutes
and 130 MB, then 8 to 10 GB once the commands have installed and built there), brings a clean
checkout of HEAD into it (uncommitted changes are not part of it), runs scripts/test.sh there,
then scripts/run.sh headless, and holds the screenshot to docs/grelk.png (its client area, under
another Wine than the one that drew it). Ends with the test command's closing line in the root,
"tests: N passed, N failed, N skipped"; fails if the test command, the run command or the
comparison fails. Nothing is mounted outside the commands' own namespace, and nothing started in
the root outlives this command.

  --remove     remove the root, and do nothing else
  -R, -E, -L   go to the test command in the root, as scripts/test.sh takes them
  -- ...       everything after it goes to the test command in the root
  -h, --help   print this and exit
""", ('GRELK_BUILD', 'GRELK_LOCK_SECONDS'), _debian13),
}


def usage(command):
    """The command's usage with its Environment section."""
    entry = COMMANDS[command]
    lines = [entry.usage.rstrip('\n'), '', 'Environment:']
    for name in entry.environment:
        for number, line in enumerate(VARIABLES[name][0]):
            lines.append(f'  {name if number == 0 else "":<20} {line}')
    return '\n'.join(lines) + '\n'


def read(command, arguments, environ):
    """Arguments with every argument and every variable the command reads checked; raises Help or
    UsageError. Reads only: nothing is made, installed or started."""
    entry = COMMANDS[command]
    got = Arguments()
    entry.parse(list(arguments), got)
    for name in entry.environment:
        value = environ.get(name, '')
        if value:
            got.values[name] = VARIABLES[name][1](name, value)
    return got
