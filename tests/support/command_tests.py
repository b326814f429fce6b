"""What the Python tests of the commands share: the checkout and the build as the commands find
them, a command run as a user runs it from a terminal (Run), the processes it started (carrying),
a class of tests with a folder and a Wine prefix of its own (CommandTest, PREFIX), a display of a
test's own (Xvfb), and waiting for a condition (wait_for). The tests import it from here, and
none imports another test module.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import grelkenv  # noqa: E402
from bounds import BOUNDS  # noqa: E402

# As the commands find them (scripts/grelkcmd/paths.py).
BUILD = os.path.realpath(os.environ.get('GRELK_BUILD') or os.path.join(ROOT, 'build'))
WORK = os.path.join(BUILD, 'command-tests')
SEED = os.path.join(BUILD, 'wineprefix-seed')
PREFIX = None  # the running class's own prefix, made by CommandTest.setUpClass
WINESERVER = grelkenv.WINESERVER

# The messages of the run command that these tests wait for or expect.
ON_SCREEN_HEADLESS = "== waiting for Grelk's first paint"
ON_SCREEN_DESKTOP = '== showing Grelk until it is closed'


def copy_prefix(source, target):
    """A copy of the Wine prefix `source` (at rest) at `target`, as the test command copies its own."""
    subprocess.run(['cp', '-a', '--reflink=auto', source, target], check=True)


def carrying(tag, variable='GRELK_COMMAND_TEST'):
    """[(pid, command line)] of every process whose environment holds `variable`=tag."""
    wanted = f'{variable}={tag}'.encode()
    found = []
    for entry in os.listdir('/proc'):
        try:
            with open(f'/proc/{entry}/environ', 'rb') as f:
                if wanted not in f.read().split(b'\0'):
                    continue
            with open(f'/proc/{entry}/cmdline', 'rb') as f:
                found.append((int(entry), f.read().replace(b'\0', b' ').decode(errors='replace')))
        except (OSError, ValueError):
            continue
    return found


class Run:
    """scripts/run.sh (or another command) started as a user starts it from a terminal."""

    def __init__(self, test, command=None, env=None, display=None, tag=None):
        self.test = test
        self.tag = tag or uuid.uuid4().hex
        self.folder = tempfile.mkdtemp(prefix='grelk-command-test.')
        test.addCleanup(shutil.rmtree, self.folder, True)
        environment = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'GRELK_WINEPREFIX', 'GRELK_DPI')}
        environment.update(GRELK_WINEPREFIX=PREFIX, GRELK_COMMAND_TEST=self.tag,
                           GRELK_SCREENSHOT=os.path.join(self.folder, 'shot.png'))
        if display:
            environment['DISPLAY'] = display
        environment.update(env or {})
        self.environment = environment
        self.started = time.monotonic()
        with open(self.path('out'), 'w') as out, open(self.path('err'), 'w') as err:
            # A terminal's shell starts a command with SIGINT at its default, whatever ours is.
            self.process = subprocess.Popen(
                command or [os.path.join(ROOT, 'scripts', 'run.sh')], env=environment, stdout=out,
                stderr=err, stdin=subprocess.DEVNULL, start_new_session=True,
                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        test.addCleanup(self.kill)

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name), encoding='utf-8', errors='replace') as f:
            return f.read()

    @property
    def stdout(self):
        return self.read('out')

    @property
    def stderr(self):
        return self.read('err')

    def wait_for(self, text, timeout=BOUNDS['step']):
        """Waits until the command says `text`; fails the test if it ends or the time runs out."""
        self.wait_until(lambda: text in self.stderr, f'said "{text}"', timeout)

    def wait_until(self, condition, what, timeout=BOUNDS['step']):
        """Waits until `condition()` holds while the command runs; fails the test, naming `what`
        never came, if the command ends first or the time runs out."""
        deadline = time.monotonic() + timeout
        while not condition():
            if self.process.poll() is not None:
                self.test.fail(f'the command ended ({self.process.returncode}) before it {what}:\n'
                               + self.stderr[-3000:])
            if time.monotonic() > deadline:
                self.test.fail(f'the command had not {what} within {timeout} s:\n' + self.stderr[-3000:])
            time.sleep(0.05)

    def runs(self, word):
        """A condition: a process that the command started runs with `word` in its command line."""
        return lambda: any(word in line for _, line in carrying(self.tag))

    def signal(self, signum):
        os.killpg(self.process.pid, signum)

    def finish(self, timeout=BOUNDS['step']):
        """The command's exit status, as a shell gives it (128 + the signal that ended it)."""
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            self.test.fail(f'the command did not end within {timeout} s:\n' + self.stderr[-3000:])
        self.took = time.monotonic() - self.started
        return 128 - status if status < 0 else status

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()

    def left(self, spared=lambda pid: False, timeout=BOUNDS['end']):
        """What still runs of all this command started but the processes `spared` names, once
        nothing else runs or `timeout` seconds have passed (processes that were signalled may take
        a moment to end on a busy machine)."""
        deadline = time.monotonic() + timeout
        while True:
            found = [p for p in carrying(self.tag) if not spared(p[0])]
            if not found or time.monotonic() > deadline:
                return found
            time.sleep(0.1)

    def context(self):
        return f'\n--- stderr:\n{self.stderr[-4000:]}\n--- stdout:\n{self.stdout[-1000:]}'


def prefix_left(prefix=None):
    return grelkenv.prefix_processes(prefix or PREFIX)


class CommandTest(unittest.TestCase):
    """A class of command tests, with a folder of its own, build/command-tests/CLASS, made anew for
    it, and in it a Wine prefix of its own (PREFIX) copied from the one the test command made for
    the tests (where there is none to copy, the first run makes it). The folder is removed once
    the class has run and nothing serves its prefix any more."""

    @classmethod
    def setUpClass(cls):
        global PREFIX
        folder = os.path.join(WORK, cls.__name__)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        PREFIX = os.path.join(folder, 'wineprefix')
        if os.path.isfile(os.path.join(SEED, '.grelk-ready')):
            copy_prefix(SEED, PREFIX)
        cls.addClassCleanup(shutil.rmtree, folder, True)
        cls.addClassCleanup(grelkenv.stop, PREFIX)

    def setUp(self):
        os.makedirs(WORK, exist_ok=True)

    def assert_succeeded(self, run):
        status = run.finish()
        self.assertEqual(status, 0, run.context())
        shot = run.environment['GRELK_SCREENSHOT']
        self.assertEqual(run.stdout, shot + '\n', run.context())
        self.assertTrue(os.path.getsize(shot) > 0, shot)
        print(f'ok: the run ended with 0 and its screenshot in {run.took:.0f} s')

    def assert_nothing_left(self, run, prefix=None):
        self.assertEqual(run.left(), [], 'left running by the command' + run.context())
        self.assertEqual(prefix_left(prefix), [], 'left running in its prefix' + run.context())


class Xvfb:
    """A display of the test's own, standing in for a desktop."""

    def __init__(self, test):
        read, write = os.pipe()
        self.process = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1600x1200x24',
                                         '-nolisten', 'tcp'], pass_fds=[write], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ':' + f.readline().strip()
        test.addCleanup(self.stop)

    def stop(self):
        self.process.terminate()
        self.process.wait()



def wait_for(test, condition, seconds, what):
    """Waits until `condition()` holds; fails the test naming `what` if `seconds` run out."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            test.fail(f'{what} did not come within {seconds} s')
        time.sleep(0.05)
