#!/usr/bin/env python3
"""The commands read their arguments before they do anything: --help prints the usage on standard
output and exits 0; an unknown argument or a bad value prints what is wrong and the usage on
standard error and exits 2. Either way nothing is done: the build folder (GRELK_BUILD) and the
temporary folder (TMPDIR) stay empty, and none of the programs that a command's work starts with
(the package tools, cmake, ctest, git, Xvfb, python3) is run: stand-ins for them on PATH record
any call. Arguments a command takes get past the check: there the first stand-in called ends the
command."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
from grelkcmd import options  # noqa: E402
from grelkcmd.commands import REGISTRY  # noqa: E402
# What the commands run first once their arguments are read; none may run for --help or an error.
STAND_INS = ('apt-get', 'dpkg', 'dpkg-query', 'sudo', 'cmake', 'ctest', 'ninja', 'git', 'Xvfb',
             'python3', 'zip', 'flock', 'rm')
STAND_IN_STATUS = 97

# command: the variables its usage names (each one the driver checks and the command reads), as
# its declaration gives them
ENVIRONMENT = {name: command.variables for name, command in REGISTRY.items()}

# clang-format off
# --help after arguments the command takes is still only --help
HELP_AFTER = [
    ('test',  ['-R', 'CDialog', '--help']),
    ('soak',  ['--quick', '-h']),
    ('fuzz',  ['10', '--help']),
    ('debian13', ['-L', 'x', '-h']),
]

# command, arguments, what the error says
REFUSED = [
    ('run',           ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('run',           ['now'],                        'unrecognized arguments: now'),
    ('test',          ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('test',          ['DrawDemoPlots'],              'unrecognized arguments: DrawDemoPlots'),
    ('test',          ['-R'],                         'argument -R: expected one argument'),
    ('test',          ['-L', ''],                     '-L needs a value that is not empty'),
    ('test',          ['-R', 'x', '-V'],              'unrecognized arguments: -V'),
    ('bench',         ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('bench',         ['quick'],                      'unrecognized arguments: quick'),
    ('release',       ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('release',       ['HEAD'],                       'unrecognized arguments: HEAD'),
    ('soak',          ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('soak',          ['--seconds'],                  'argument --seconds: expected one argument'),
    ('soak',          ['--seconds', '0'],             "--seconds takes a whole number of 1 or more, not '0'"),
    ('soak',          ['--events', '5e3'],            "--events takes a whole number of 1 or more, not '5e3'"),
    ('soak',          ['--seeds', '1 soon'],          "--seeds takes whole numbers or \"time\""),
    ('soak',          ['--seeds', ''],                "--seeds takes whole numbers or \"time\""),
    ('fuzz',          ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('fuzz',          ['0'],                          "SECONDS takes a whole number of 1 or more, not '0'"),
    ('fuzz',          ['-5'],                         "SECONDS takes a whole number of 1 or more, not '-5'"),
    ('fuzz',          ['ten'],                        "SECONDS takes a whole number of 1 or more, not 'ten'"),
    ('fuzz',          ['1.5'],                        "SECONDS takes a whole number of 1 or more, not '1.5'"),
    ('fuzz',          ['10', '20'],                   'unrecognized arguments: 20'),
    ('fuzz',          ['99999999999999999999999'],    "SECONDS takes a whole number from 1 to 604800, not "),
    ('check_release', ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('debian13',      ['--no-such-option'],           'unrecognized arguments: --no-such-option'),
    ('debian13',      ['trixie'],                     'unrecognized arguments: trixie'),
    ('debian13',      ['-E'],                         'argument -E: expected one argument'),
    ('debian13',      ['-R', ''],                     '-R needs a value that is not empty'),
]

# command, a variable's value, what the error says: the environment is checked as arguments are
REFUSED_ENVIRONMENT = [
    ('soak',          {'GRELK_STORM_SECONDS': '0'},     "GRELK_STORM_SECONDS takes a whole number of 1 or more, not '0'"),
    ('soak',          {'GRELK_STORM_SEEDS': 'x'},       'GRELK_STORM_SEEDS takes whole numbers or "time", one or more'),
    ('soak',          {'GRELK_STORM_EVENTS': '-3'},     "GRELK_STORM_EVENTS takes a whole number of 1 or more, not '-3'"),
    ('test',          {'GRELK_STORM_SEEDS': '1 soon'},  'GRELK_STORM_SEEDS takes whole numbers or "time", one or more'),
    ('run',           {'GRELK_LOCK_SECONDS': 'abc'},    "GRELK_LOCK_SECONDS takes a whole number of 0 or more, not 'abc'"),
    ('fuzz',          {'GRELK_LOCK_SECONDS': '1.5'},    "GRELK_LOCK_SECONDS takes a whole number of 0 or more, not '1.5'"),
    ('release',       {'SOURCE_DATE_EPOCH': 'abc'},     'SOURCE_DATE_EPOCH takes a whole number of 315532800 or more'),
    ('release',       {'SOURCE_DATE_EPOCH': '0'},       'SOURCE_DATE_EPOCH takes a whole number of 315532800 or more'),
    ('check_release', {'SOURCE_DATE_EPOCH': '9999999999'}, 'SOURCE_DATE_EPOCH takes a whole number from 315532800 to'),
    ('run',           {'GRELK_SCREENSHOT': '/no/such/folder/shot.png'},
                                                        'GRELK_SCREENSHOT names a file in /no/such/folder, which is not a folder'),
    ('run',           {'GRELK_BUILD': '/etc/hostname'}, 'GRELK_BUILD names /etc/hostname, which is not a folder'),
    ('bench',         {'GRELK_WINEPREFIX': '/etc/hostname'}, 'GRELK_WINEPREFIX names /etc/hostname, which is not a folder'),
    ('check_release', {'TMPDIR': '/no/such/folder'},    'TMPDIR names /no/such/folder, which is not a folder'),
]

# GRELK_DPI's values, each checked by the run command as an argument is: whether it is taken
DPI_SETTINGS = [
    ('96',   True),  ('97',    True),  ('144',  True),  ('192',  True),  ('480', True),
    ('95',   False), ('481',   False), ('0',    False), ('-144', False), ('+144', False),
    ('0144', False), ('144.0', False), ('1e2',  False), (' 144', False), ('144 ', False),
    ('high', False), ('14400', False), ('1' * 30, False),
]

# command, arguments it takes: the check lets them through to the command's work
ACCEPTED = [
    ('test',  ['-R', 'CDialog|PlotPixels']),
    ('test',  ['-R', 'x', '-E', 'y', '-L', 'z', '--', '-V', '--repeat', 'until-fail:2']),
    ('bench', ['--quick']),
    ('soak',  ['--seconds', '5', '--seeds', '1,time 7', '--events', '300', '--quick']),
    ('fuzz',  []),
    ('fuzz',  ['30']),
    ('debian13', []),
    ('debian13', ['--remove']),
    ('debian13', ['-R', 'CDialog', '--', '-V']),
]
# clang-format on


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.build = os.path.join(self.work.name, 'build')
        self.tmp = os.path.join(self.work.name, 'tmp')
        bin_dir = os.path.join(self.work.name, 'bin')
        self.calls = os.path.join(self.work.name, 'calls')
        for folder in (self.build, self.tmp, bin_dir):
            os.mkdir(folder)
        for name in STAND_INS:
            path = os.path.join(bin_dir, name)
            with open(path, 'w') as f:
                f.write('#!/bin/sh\necho "%s $*" >>%s\nexit %d\n' % (name, self.calls, STAND_IN_STATUS))
            os.chmod(path, 0o755)
        self.env = dict(os.environ, GRELK_BUILD=self.build, TMPDIR=self.tmp,
                        PATH=bin_dir + os.pathsep + os.environ['PATH'])
        for name in ('GRELK_WINEPREFIX', 'DISPLAY'):
            self.env.pop(name, None)

    def tearDown(self):
        self.work.cleanup()

    def run_command(self, command, arguments, env=None):
        """Runs the command with an empty build and temporary folder and no calls recorded."""
        for folder in (self.build, self.tmp):
            shutil.rmtree(folder)
            os.mkdir(folder)
        if os.path.exists(self.calls):
            os.remove(self.calls)
        return subprocess.run(['bash', os.path.join(ROOT, 'scripts', command + '.sh')] + arguments,
                              env=dict(self.env, **(env or {})), capture_output=True, text=True, timeout=60,
                              stdin=subprocess.DEVNULL)

    def called(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as f:
            return f.read().splitlines()

    def assert_nothing_done(self):
        self.assertEqual(self.called(), [], 'programs run')
        self.assertEqual(os.listdir(self.build), [], 'the build folder was touched')
        self.assertEqual(os.listdir(self.tmp), [], 'the temporary folder was touched')

    def assert_usage(self, text, command):
        self.assertTrue(text.startswith('usage: scripts/%s.sh ' % command), text[:200])
        self.assertIn('-h, --help', text)
        environment = text.split('\nEnvironment:\n', 1)
        self.assertEqual(len(environment), 2, 'no Environment section')
        named = [line.split()[0] for line in environment[1].splitlines() if line.startswith('  ') and
                 not line.startswith('   ')]
        self.assertEqual(named, list(ENVIRONMENT[command]))

    def test_help_prints_the_usage_and_does_nothing(self):
        cases = [(command, [option]) for command in ENVIRONMENT for option in ('--help', '-h')]
        for command, arguments in cases + HELP_AFTER:
            with self.subTest(command=command, arguments=arguments):
                result = self.run_command(command, arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assert_usage(result.stdout, command)
                self.assertEqual(result.stderr, '')
                self.assert_nothing_done()

    def test_a_wrong_argument_exits_2_with_the_usage_on_stderr(self):
        for command, arguments, error in REFUSED:
            with self.subTest(command=command, arguments=arguments):
                result = self.run_command(command, arguments)
                self.assert_refused(result, command, error)

    def assert_refused(self, result, command, error):
        """Exit 2, the error then the usage on standard error, nothing else done."""
        self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
        self.assertEqual(result.stdout, '')
        first, _, usage = result.stderr.partition('\n\n')
        self.assertTrue(first.startswith('%s.sh: %s' % (command, error)), first)
        self.assert_usage(usage, command)
        self.assert_nothing_done()

    def test_a_bad_value_of_a_variable_exits_2_naming_it(self):
        for command, env, error in REFUSED_ENVIRONMENT:
            with self.subTest(command=command, env=env):
                result = self.run_command(command, [], env)
                self.assert_refused(result, command, error)

    def test_arguments_a_command_takes_get_past_the_check(self):
        for command, arguments in ACCEPTED:
            with self.subTest(command=command, arguments=arguments):
                result = self.run_command(command, arguments)
                self.assertNotIn('usage:', result.stderr)
                self.assertEqual(result.returncode, STAND_IN_STATUS, result.stderr[-2000:])
                self.assertNotEqual(self.called(), [])

    def test_grelk_dpi_is_checked_as_an_argument(self):
        # Against the table worked out by hand: the run command takes or refuses each value.
        for value, taken in DPI_SETTINGS + [('', True)]:  # empty: as if unset
            with self.subTest(value=value):
                result = self.run_command('run', [], {'GRELK_DPI': value})
                if taken:
                    self.assertNotIn('usage:', result.stderr)
                    self.assertEqual(result.returncode, STAND_IN_STATUS, result.stderr[-2000:])
                    self.assertNotEqual(self.called(), [])
                else:
                    self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                    first, _, usage = result.stderr.partition('\n\n')
                    self.assertEqual(first, f"run.sh: GRELK_DPI takes a whole number from 96 to 480, not '{value}'")
                    self.assert_usage(usage, 'run')
                    self.assert_nothing_done()


class Declaration(unittest.TestCase):
    """A command is one declaration: its usage, its options, its variables and their checks all
    come from it (a command of the test's own, not one of the project's)."""

    def setUp(self):
        self.command = options.Command(
            'demo', about='Does what a demo does.', main=None, variables=('GRELK_LOCK_SECONDS',),
            options=[options.value('--times', 'N', options.whole_number(1), 'how often', 'GRELK_STORM_EVENTS'),
                     options.flag('--quick', 'a short run')] + options.ctest_filters(),
            after_dashes='ctest')

    def test_the_usage_comes_from_the_declaration(self):
        usage = self.command.usage()
        self.assertTrue(usage.startswith('usage: scripts/demo.sh [-h] [--times N] [--quick]'), usage)
        for text in ('Does what a demo does.', '--times N', 'how often', '--quick', 'a short run',
                     'Everything after -- goes to ctest.', '\nEnvironment:\n  GRELK_LOCK_SECONDS '):
            self.assertIn(text, usage)

    def test_what_it_reads(self):
        # argv, environment: (option values, variable values, ctest)
        # clang-format off
        cases = [
            ([],                                   {},                           ({'quick': False}, {}, [])),
            (['--quick', '--times', '3'],          {},                           ({'quick': True}, {'GRELK_STORM_EVENTS': 3}, [])),
            (['-R', 'a', '-L', 'b', '--', '-V'],   {'GRELK_LOCK_SECONDS': '5'},  ({}, {'GRELK_LOCK_SECONDS': 5}, ['-R', 'a', '-L', 'b', '-V'])),
        ]
        # clang-format on
        for argv, environ, (wanted_options, values, ctest) in cases:
            with self.subTest(argv=argv):
                got = self.command.read(argv, environ)
                for name, wanted in wanted_options.items():
                    self.assertEqual(getattr(got, name), wanted)
                self.assertEqual(got.values, values)
                self.assertEqual(got.ctest, ctest)

    def test_what_it_refuses(self):
        # clang-format off
        cases = [
            (['--times', '0'],  {},                            "--times takes a whole number of 1 or more, not '0'"),
            (['--times'],       {},                            'argument --times: expected one argument'),
            (['extra'],         {},                            'unrecognized arguments: extra'),
            (['-L', ''],        {},                            '-L needs a value that is not empty'),
            ([],                {'GRELK_LOCK_SECONDS': 'x'},   "GRELK_LOCK_SECONDS takes a whole number of 0 or more, not 'x'"),
        ]
        # clang-format on
        for argv, environ, error in cases:
            with self.subTest(argv=argv, environ=environ):
                with self.assertRaises(options.UsageError) as refused:
                    self.command.read(argv, environ)
                self.assertEqual(str(refused.exception), error)


if __name__ == '__main__':
    unittest.main()
