"""A command's declaration (Command): its name, what it does, its options, the variables it
reads, the packages it installs and its main, from which its parser (the standard library's
argparse), its usage and its check of the environment all come. Every command's arguments and
variables are read before anything else is done: --help (or -h) prints the usage on standard
output and exits 0; a wrong argument or a bad value of a variable raises UsageError, which the
driver prints with the usage on standard error, ending with exit status 2, before anything is
installed, built or started.

Each variable is described and checked once, in VARIABLES; each command names those it reads.
"""
import argparse
import os
import re
from dataclasses import dataclass, field

from .paths import BOUNDS

import grelkenv  # noqa: E402 (tools/, on the path since paths.py)


class UsageError(Exception):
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
                             'prefix, or another package manager, before giving up',
                             f'(default {LOCK_SECONDS_DEFAULT})'], whole_number(0)),
    'WINEDEBUG':           (["Wine's debug channels (default -all,err+module,err+virtual)"], text),
    'SOURCE_DATE_EPOCH':   (["the time of every file in the zip (default: the commit's time)"],
                            whole_number(ZIP_EPOCH_FIRST, ZIP_EPOCH_LAST)),
    'GRELK_STORM_SECONDS': (['as --seconds'], whole_number(1)),
    'GRELK_STORM_SEEDS':   (['as --seeds'], seeds),
    'GRELK_STORM_EVENTS':  (['as --events'], whole_number(1)),
    'TMPDIR':              (['where the two clones are made and built (default /tmp)'], existing_folder),
}
# clang-format on


# Declarations ----------------------------------------------------------------------------------

def flag(name, help):
    """An option without a value: True if given."""
    return ([name], dict(action='store_true', help=help))


def value(name, metavar, check, help, variable=None):
    """An option with a value checked as `check` checks a variable's; with `variable`, it sets that
    variable, over the environment's."""
    return ([name], dict(metavar=metavar, type=_checked(name, check), help=help, dest=variable or name.strip('-')))


def count(name, check, help, default):
    """An optional positional argument, checked; `default` when it is not given."""
    return ([name.lower()], dict(metavar=name, nargs='?', type=_checked(name, check), help=help, default=default))


def ctest_filters():
    """The test command's filters for ctest: -R, -E and -L, each as often as wanted, kept in order."""
    return [([flag_], dict(metavar=meta, action=_Filter, dest='ctest', type=_checked(flag_, _not_empty), help=help))
            for flag_, meta, help in (
                ('-R', 'REGEX', "only the Wine tests whose names match (ctest -R), e.g. -R 'CDialog|PlotPixels'"),
                ('-E', 'REGEX', 'leave out the Wine tests whose names match (ctest -E)'),
                ('-L', 'LABEL', 'only the Wine tests with a label that matches (ctest -L), e.g. -L unit'))]


def _not_empty(name, value):
    if not value:
        raise UsageError(f'{name} needs a value that is not empty')
    return value


def _checked(name, check):
    def convert(value):
        try:
            return check(name, value)
        except UsageError as error:
            raise argparse.ArgumentTypeError(str(error)) from None
    convert.__name__ = name  # argparse names the conversion in some of its messages
    return convert


class _Filter(argparse.Action):
    def __call__(self, parser, namespace, value, option_string=None):
        setattr(namespace, self.dest, (getattr(namespace, self.dest, None) or []) + [option_string, value])


class _Layout(argparse.RawDescriptionHelpFormatter):
    """The usage laid out the same on every terminal: 100 columns, the options' texts at 24."""

    def __init__(self, prog):
        super().__init__(prog, width=100, max_help_position=24)


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        # "argument -R: -R needs ..." says the option twice: the check's own words name it.
        raise UsageError(re.sub(r'^argument [^:]+: (?=(-|[A-Z_]+ ))', '', message))


@dataclass
class Command:
    """One command, declared once: scripts/NAME.sh runs `main(session, arguments)`."""
    name: str
    about: str                       # what it does, the usage's paragraph
    main: object
    variables: tuple = ()            # the variables it reads, from VARIABLES
    packages: tuple = ()             # the purposes whose packages it installs (packages.py)
    options: list = field(default_factory=list)
    after_dashes: str = ''           # where what follows "--" goes (ctest), if the command takes it
    notes: str = ''                  # lines after the options

    def parser(self):
        parser = _Parser(prog=f'scripts/{self.name}.sh', description=self.about, epilog=self._epilog(),
                         formatter_class=_Layout, allow_abbrev=False, add_help=False)
        parser.add_argument('-h', '--help', action='help', help='print this and exit')
        for names, kwargs in self.options:
            parser.add_argument(*names, **kwargs)
        if self.after_dashes:
            parser.usage = parser.format_usage().removeprefix('usage: ').rstrip('\n') + ' [-- ...]'
        return parser

    def _epilog(self):
        lines = [f'Everything after -- goes to {self.after_dashes}.', ''] if self.after_dashes else []
        lines += [self.notes.rstrip('\n'), ''] if self.notes else []
        lines.append('Environment:')
        for name in self.variables:
            for number, line in enumerate(VARIABLES[name][0]):
                lines.append(f'  {name if number == 0 else "":<20} {line}')
        return '\n'.join(lines)

    def usage(self):
        return self.parser().format_help()

    def read(self, argv, environ):
        """Arguments with every argument and every variable the command reads checked; raises
        UsageError, or ends the process with 0 after printing the usage for --help. Reads only:
        nothing is made, installed or started."""
        argv = list(argv)
        rest = []
        if self.after_dashes and '--' in argv:
            at = argv.index('--')
            argv, rest = argv[:at], argv[at + 1:]
        namespace = self.parser().parse_args(argv)
        got = Arguments(vars(namespace))
        for name in self.variables:
            text = environ.get(name, '')
            if text:
                got.values[name] = VARIABLES[name][1](name, text)
        for name, value_ in got.options.items():  # an option that sets a variable goes over the environment
            if name in VARIABLES and value_ is not None:
                got.values[name] = value_
        got.ctest = (got.options.get('ctest') or []) + rest
        return got


class Arguments:
    """What the command line and the environment gave, checked: the options by name (quick,
    seconds, remove, ...), the variables' values (get), and the filters and arguments for ctest."""

    def __init__(self, options=None):
        self.options = options or {}
        self.values = {}
        self.ctest = []

    def __getattr__(self, name):
        try:
            return self.__dict__['options'][name]
        except KeyError:
            raise AttributeError(name) from None

    def get(self, name, default=None):
        return self.values.get(name, default)
