#!/usr/bin/env python3
"""The commands' driver (scripts/grelkcmd) in-process, where that is faster than a run under
Wine: a lock's holder named while it holds it and only then, a killed driver's programs stopped
with their whole session (process groups of their own included), the interrupt's status and line,
the temporary folders of commands that ended, the test command's counts with skipped tests, the
package lists per Debian release, installing while another package manager holds its lock, and
the desktop's scale as the run command reads it from the X tools."""
import contextlib
import fcntl
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import uuid

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
from grelkcmd import display, locks, packages, session  # noqa: E402
from grelkcmd.commands import REGISTRY  # noqa: E402
from grelkcmd.paths import BOUNDS  # noqa: E402
from grelkcmd.processes import Child, start_time  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, 'tests', 'support'))
import command_tests  # noqa: E402
from command_tests import wait_for  # noqa: E402


def carrying(tag):
    """PIDs of the processes whose environment holds GRELK_DRIVER_TEST=tag."""
    return [pid for pid, _ in command_tests.carrying(tag, 'GRELK_DRIVER_TEST')]


def ended_pid():
    process = subprocess.Popen(['true'])
    process.wait()
    return process.pid


# A tree as a build makes it: a program whose children each run in a process group of their own,
# as ninja starts its compilers, one of them with a child of its own.
TREE = [sys.executable, '-c', 'import subprocess\n'
        'children = [subprocess.Popen(["sleep", "300"], process_group=0),\n'
        '            subprocess.Popen(["sh", "-c", "sleep 300 & wait"], process_group=0)]\n'
        'for child in children: child.wait()']


class LockHolder(unittest.TestCase):
    def test_a_holder_is_named_only_while_it_is_that_process(self):
        me = os.getpid()
        # lock file's text, the holder named
        # clang-format off
        cases = [
            (f'pid {me}, run.sh, since now\nstart {start_time(me)}\n',  f'pid {me}, run.sh, since now'),
            (f'pid {me}, run.sh, since now\n',                         f'pid {me}, run.sh, since now'),
            (f'pid {me}, run.sh, since now\nstart 1\n',                None),
            (f'pid {ended_pid()}, run.sh, since now\n',                None),
            ('pid x, run.sh\n',                                         None),
            ('',                                                        None),
        ]
        # clang-format on
        for text, named in cases:
            with self.subTest(text):
                self.assertEqual(locks.live_holder(text), named)

    def test_waiting_names_the_live_holder_and_gives_up(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, '.lock')
        holder = subprocess.Popen([sys.executable, '-c', 'import fcntl, sys, time\n'
                                   f'f = open({path!r}, "a+"); fcntl.flock(f, fcntl.LOCK_EX)\n'
                                   'print("held", flush=True); time.sleep(60)'], stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.stdout.close)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline(), 'held\n')
        # The holder by the kernel's table of locks: its PID and command line.
        by_kernel = f'pid {holder.pid}, {sys.executable} -c import fcntl, sys, time f = open('[:60]
        ended = f'pid {ended_pid()}, run.sh, since now\n'
        # text in the file, the kernel's table of locks, what the waiting message says of the holder
        # clang-format off
        cases = [
            (locks.holder_line('test.sh', holder.pid), locks.LOCKS_TABLE, f'pid {holder.pid}, test.sh, since '),
            # The holder has taken the lock and not written its line yet: the file is empty, or
            # still names the command that held it before and was killed.
            ('',                                       locks.LOCKS_TABLE, by_kernel),
            (ended,                                    locks.LOCKS_TABLE, by_kernel),
            # Without the kernel's table, only the file's line can name the holder.
            (locks.holder_line('test.sh', holder.pid), '/nonexistent',    f'pid {holder.pid}, test.sh, since '),
            (ended,                                    '/nonexistent',    'which one is not known'),
        ]
        # clang-format on
        for text, table, said in cases:
            with self.subTest(text=text, table=table):
                with open(path, 'w') as f:
                    f.write(text)
                lock = locks.Lock(path, 'the folder')
                heard = []
                saved, locks.LOCKS_TABLE = locks.LOCKS_TABLE, table
                try:
                    with self.assertRaises(locks.LockTimeout) as refusal:
                        lock.take('run.sh', 0, heard.append)
                finally:
                    locks.LOCKS_TABLE = saved
                self.assertEqual(len(heard), 1, heard)
                self.assertIn(f'waiting for the folder: another command holds it ({said}', heard[0])
                self.assertIn(f'the folder is still in use ({said}', str(refusal.exception))
        holder.kill()
        holder.wait()
        lock = locks.Lock(path, 'the folder')
        lock.take('run.sh', 5, self.fail)
        self.assertTrue(lock.left.startswith('pid '), 'the dead holder left its name: the next holder sees it')
        lock.release()
        with open(path) as f:
            self.assertEqual(f.read(), '', 'a clean end leaves the lock file empty')

    def test_a_holder_that_lets_go_while_it_is_asked_about_is_not_waited_for(self):
        """The holder's name is read while it runs; one that lets go meanwhile leaves an empty file
        and no lock in the kernel's table: the lock is free, not "in use (which one is not known)"."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, '.lock')
        # the ask during which the holder lets go (the first, or the one at the deadline), what is said
        # clang-format off
        cases = [
            (1, []),
            (2, ['waiting for the folder: another command holds it (pid ', 'the folder is free now']),
        ]
        # clang-format on
        for letting_go_at, said in cases:
            with self.subTest(letting_go_at=letting_go_at):
                holder = subprocess.Popen([sys.executable, '-c', 'import fcntl, os, sys\n'
                                           f'fd = os.open({path!r}, os.O_RDWR | os.O_CREAT)\n'
                                           'fcntl.flock(fd, fcntl.LOCK_EX)\n'
                                           'print("held", flush=True); sys.stdin.readline()\n'
                                           'os.ftruncate(fd, 0); os.close(fd); print("free", flush=True)\n'
                                           'sys.stdin.readline()'],
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                self.addCleanup(holder.kill)
                self.assertEqual(holder.stdout.readline(), 'held\n')
                asked = []
                asking = locks.lock_holder

                def lock_holder(path):
                    asked.append(path)
                    if len(asked) == letting_go_at:
                        holder.stdin.write('let go\n')
                        holder.stdin.flush()
                        self.assertEqual(holder.stdout.readline(), 'free\n')
                    return asking(path)

                heard = []
                locks.lock_holder = lock_holder
                try:
                    lock = locks.Lock(path, 'the folder')
                    lock.take('run.sh', 0, heard.append)
                finally:
                    locks.lock_holder = asking
                lock.release()
                holder.stdin.close()
                holder.wait()
                holder.stdout.close()
                self.assertEqual(len(asked), letting_go_at)
                self.assertEqual(len(heard), len(said), heard)
                for line, start in zip(heard, said):
                    self.assertTrue(line.startswith(start), heard)

    def test_the_kernel_names_the_holder_of_either_kind_of_lock(self):
        """flock (the commands' own locks) and fcntl (apt's): the holder's PID, never the asker's own."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, 'lock')
        open(path, 'w').close()
        # how the holder locks the file
        # clang-format off
        cases = [
            'fcntl.flock(f, fcntl.LOCK_EX)',
            'fcntl.lockf(f, fcntl.LOCK_EX)',
            'fcntl.lockf(f, fcntl.LOCK_SH)',
        ]
        # clang-format on
        for how in cases:
            with self.subTest(how):
                self.assertIsNone(locks.lock_holder(path))
                holder = subprocess.Popen([sys.executable, '-c', f'import fcntl, time\nf = open({path!r}, "r+")\n'
                                           f'{how}\nprint("held", flush=True); time.sleep(60)'],
                                          stdout=subprocess.PIPE, text=True)
                try:
                    self.assertEqual(holder.stdout.readline(), 'held\n')
                    self.assertEqual(locks.lock_holder(path), holder.pid)
                finally:
                    holder.kill()
                    holder.wait()
                    holder.stdout.close()
                self.assertIsNone(locks.lock_holder(path), 'the lock of a process that ended')
        with open(path, 'r+') as mine:
            fcntl.flock(mine, fcntl.LOCK_EX)
            self.assertIsNone(locks.lock_holder(path), "the asker's own lock")


class ProcessTree(unittest.TestCase):
    def test_a_killed_driver_takes_its_programs_along(self):
        tag = uuid.uuid4().hex
        env = dict(os.environ, GRELK_DRIVER_TEST=tag, PYTHONPATH=os.path.join(ROOT, 'scripts'))
        driver = subprocess.Popen([sys.executable, '-c', 'import sys, time\nfrom grelkcmd.processes import Child\n'
                                   f'Child({TREE!r})\nprint("started", flush=True)\ntime.sleep(60)'],
                                  env=env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(driver.stdout.close)
        self.addCleanup(driver.kill)
        self.assertEqual(driver.stdout.readline(), 'started\n')
        wait_for(self, lambda: len(carrying(tag)) >= 5, 10, 'the whole tree (driver, guard, shells, sleeps)')
        driver.send_signal(signal.SIGKILL)
        driver.wait()
        wait_for(self, lambda: carrying(tag) == [], 20, 'the end of every process of the tree')

    def test_stop_ends_the_whole_session(self):
        # what runs, how many processes carry the tag once it is up, whether the step itself ends
        # clang-format off
        cases = [
            ('a tree still running',                      TREE,                               4, False),
            ('a finished step that left a process behind', ['sh', '-c', 'sleep 300 & exit 0'], 1, True),
        ]
        # clang-format on
        for what, argv, up, ends in cases:
            with self.subTest(what):
                tag = uuid.uuid4().hex
                child = Child(argv, env=dict(os.environ, GRELK_DRIVER_TEST=tag))
                wait_for(self, lambda: len(carrying(tag)) >= up and not (ends and child.running()), 10,
                         f'{what}: all of it')
                child.stop()
                self.assertEqual(carrying(tag), [])
                self.assertFalse(child.running())


class Interrupts(unittest.TestCase):
    def test_each_signal_ends_the_command_with_its_status_naming_the_stage(self):
        session.catch_signals()
        self.addCleanup(lambda: [signal.signal(s, signal.SIG_DFL) for s in session.SIGNALS])
        # clang-format off
        cases = [(signal.SIGINT, 130, 'SIGINT'), (signal.SIGTERM, 143, 'SIGTERM'), (signal.SIGHUP, 129, 'SIGHUP')]
        # clang-format on
        for signum, status, name in cases:
            with self.subTest(name):
                session.catch_signals()
                tag = uuid.uuid4().hex
                started = []

                def work(s, arguments):
                    s.stage('waiting for a sleep')
                    started.append(s.spawn(['sleep', '300'], env=dict(os.environ, GRELK_DRIVER_TEST=tag)))
                    os.kill(os.getpid(), signum)
                    started[0].wait()
                    self.fail('the signal did not end the work')

                err = io.StringIO()
                with contextlib.redirect_stderr(err):
                    got = session.run('run', work, session_arguments())
                self.assertEqual(got, status)
                self.assertTrue(err.getvalue().endswith(f'== interrupted by {name} while waiting for a sleep; '
                                                        'everything this command started is stopped\n'), err.getvalue())
                self.assertEqual(carrying(tag), [])


def session_arguments():
    from grelkcmd.options import Arguments
    return Arguments()


class TemporaryFolders(unittest.TestCase):
    def test_those_of_commands_that_ended_are_removed(self):
        base = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, base, True)
        me = os.getpid()
        # folder, whether it stays
        # clang-format off
        cases = [
            (f'grelk.{me}-{start_time(me)}', True),    # a command that runs
            (f'grelk.{me}-1',                False),   # its PID taken since by another process
            (f'grelk.{ended_pid()}-1',       False),   # a command that ended
            ('grelk.Xy12ab',                 True),    # not one of the driver's
            ('other',                        True),
        ]
        # clang-format on
        for name, _ in cases:
            os.mkdir(os.path.join(base, name))
        session.remove_dead_tmps(base)
        for name, stays in cases:
            with self.subTest(name):
                self.assertEqual(os.path.isdir(os.path.join(base, name)), stays)

    def test_a_session_removes_its_own(self):
        base = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, base, True)
        os.environ['TMPDIR'], old = base, os.environ.get('TMPDIR')
        try:
            s = session.Session('run')
            made = s.tmp
            self.assertTrue(os.path.isdir(made))
            s.close()
            self.assertEqual(os.listdir(base), [])
        finally:
            if old is None:
                del os.environ['TMPDIR']
            else:
                os.environ['TMPDIR'] = old


class TestCounts(unittest.TestCase):
    """The test command's counts from a real ctest run: a test that skips (SKIP_RETURN_CODE, as
    the format check off Debian 12) is counted as skipped, neither passed nor failed."""

    def test_skipped_tests_are_counted_apart(self):
        from grelkcmd.commands.test import Counts
        # name, exit status, skip code it declares; a failing test's output that reads as ctest's
        # own list of skipped tests (the driver's tests run ctest themselves) is no skip
        # clang-format off
        cases = [
            ('passes',            0,  None),
            ('passes_too',        0,  77),
            ('skips',             77, 77),
            ('skips_too',         77, 77),
            ('fails',             1,  None),
            ('fails_with_77',     77, None),
            ('fails_saying_skip', 1,  None),
        ]
        # clang-format on
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, 'CTestTestfile.cmake'), 'w') as f:
                for name, status, skip in cases:
                    said = "echo '  3 - skips (Skipped)'; " if 'saying' in name else ''
                    f.write(f'add_test({name} "sh" "-c" "{said}exit {status}")\n')
                    if skip is not None:
                        f.write(f'set_tests_properties({name} PROPERTIES SKIP_RETURN_CODE {skip})\n')
            ran = session.Session('test')
            try:
                with contextlib.redirect_stderr(io.StringIO()):
                    counts = Counts(ran)
                    counts.ctest('--test-dir', work, '--no-tests=error', '--output-on-failure')
            finally:
                ran.close()
        self.assertEqual((counts.passed, counts.failed, counts.skipped), (2, 3, 2))


class PackageLists(unittest.TestCase):
    def test_each_release_gets_its_own(self):
        # release, purposes, packages it must hold, packages it must not
        # clang-format off
        cases = [
            (('debian', 'bookworm'), ('native',), {'clang', 'libclang-rt-14-dev'}, {'libclang-rt-19-dev'}),
            (('debian', 'trixie'),   ('native',), {'clang', 'libclang-rt-19-dev'}, {'libclang-rt-14-dev'}),
            (('debian', 'trixie'),   ('build', 'wine'), {'wine64', 'cmake'},      {'libclang-rt-19-dev'}),
            # The format check runs on Debian 12 only, with its clang-format 14.
            (('debian', 'bookworm'), ('test',),   {'clang-format', 'openbox'},  set()),
            (('debian', 'trixie'),   ('test',),   {'openbox', 'git'},           {'clang-format'}),
            (('debian', 'bookworm'), ('debian13',), {'mmdebstrap'},             {'wine64', 'clang-format'}),
        ]
        # clang-format on
        for release, purposes, holds, lacks in cases:
            with self.subTest(release=release, purposes=purposes):
                got = set(packages.lists(*purposes, release=release))
                self.assertLessEqual(holds, got)
                self.assertEqual(got & lacks, set())

    def test_another_release_is_refused_naming_the_supported_ones(self):
        for release in (('debian', 'bullseye'), ('ubuntu', 'noble'), ('', '')):
            with self.subTest(release):
                err = io.StringIO()
                with contextlib.redirect_stderr(err), self.assertRaises(session.Failed):
                    packages.lists('build', release=release)
                self.assertIn('Debian 12 (bookworm), Debian 13 (trixie) only', err.getvalue())


class PackageManager(unittest.TestCase):
    """packages.need while another package manager holds one of apt's locks: lock files of the
    test's own, held with fcntl (as apt holds them) by a program named apt-get; on PATH, stand-ins
    for dpkg-query (one package is missing), sudo, and apt-get, which waits for dpkg's locks as apt
    does with DPkg::Lock::Timeout and, as apt-get update does, fails at once on the lists' lock."""

    def script(self, path, text):
        with open(path, 'w') as f:
            f.write(text)
        os.chmod(path, 0o755)

    def test_installing_waits_for_the_package_manager_and_names_it(self):
        # what, the locks the other apt-get holds, GRELK_LOCK_SECONDS, whether it lets go once the
        # command waits, the exit status, the lines said (HOLDER: the other apt-get), apt-get's calls
        waiting = '== waiting for the package manager: HOLDER holds its lock; waiting up to {} s'
        gave_up = "== gave up after {} s: the package manager's lock is still held by HOLDER"
        both = ['update', 'install']
        # clang-format off
        cases = [
            ("dpkg's frontend lock, let go",   ['lock-frontend'],         None, True,  0, [waiting.format(900)], both),
            ("dpkg's lock, let go",            ['lock'],                  None, True,  0, [waiting.format(900)], both),
            ("the lists' lock, let go",        ['lists'],                 None, True,  0, [waiting.format(900)], both),
            ("dpkg's locks past the bound",    ['lock-frontend', 'lock'], '2',  False, 1,
             [waiting.format(2), gave_up.format(2)], both),
            ("the lists' lock past the bound", ['lists'],                 '1',  False, 1,
             [waiting.format(1), gave_up.format(1)], ['update']),
            ('no lock held',                   [],                        None, False, 0, [],                    both),
        ]
        # clang-format on
        for what, held, variable, lets_go, status, said, verbs in cases:
            with self.subTest(what):
                folder = tempfile.mkdtemp()
                self.addCleanup(shutil.rmtree, folder, True)
                paths = {name: os.path.join(folder, name) for name in ('lock-frontend', 'lock', 'lists')}
                for path in paths.values():
                    open(path, 'w').close()
                stand_ins = os.path.join(folder, 'bin')
                os.mkdir(stand_ins)
                self.script(os.path.join(stand_ins, 'dpkg-query'),
                            '#!/bin/sh\n[ "$3" = cmake ] && exit 1\nprintf "install ok installed"\n')
                self.script(os.path.join(stand_ins, 'sudo'), '#!/bin/sh\nexec "$@"\n')
                self.script(os.path.join(stand_ins, 'apt-get'), f'''#!{sys.executable}
import fcntl, os, sys, time
words = sys.argv[1:]
timeout = int(words[words.index('-o') + 1].split('DPkg::Lock::Timeout=')[1])
verb = 'update' if 'update' in words else 'install'
with open({folder!r} + '/calls', 'a') as f:
    print(verb, timeout, file=f)
# apt-get update takes the lists' lock, and does not wait for it.
locks = [{paths['lists']!r}] if verb == 'update' else [{paths['lock-frontend']!r}, {paths['lock']!r}]
deadline = time.monotonic() + (0 if verb == 'update' else timeout)
fds = []
for path in locks:
    fds.append(os.open(path, os.O_RDWR))
    while True:
        try:
            fcntl.lockf(fds[-1], fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except OSError:
            if time.monotonic() >= deadline:
                sys.exit(f'E: Could not get lock {{path}}')
            open({folder!r} + '/apt-get waits', 'w').close()
            time.sleep(0.05)
''')
                # The other package manager: its name is its file's.
                other = os.path.join(folder, 'other')
                os.mkdir(other)
                self.script(os.path.join(other, 'apt-get'), f'''#!{sys.executable}
import fcntl, os, sys
for path in sys.argv[1:]:
    fcntl.lockf(os.open(path, os.O_RDWR), fcntl.LOCK_EX)
print('held', flush=True)
sys.stdin.readline()
''')
                holder = subprocess.Popen([os.path.join(other, 'apt-get')] + [paths[name] for name in held],
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                self.addCleanup(holder.wait)
                self.addCleanup(holder.kill)
                self.addCleanup(holder.stdout.close)
                self.addCleanup(holder.stdin.close)
                self.assertEqual(holder.stdout.readline(), 'held\n')
                err = io.StringIO()

                def let_go():
                    # Once the command says it waits, and apt-get waits too where it waits itself
                    # (dpkg's locks); at the latest at the bound, so that a fault ends the case.
                    deadline = time.monotonic() + BOUNDS['start']
                    while time.monotonic() < deadline and not (
                            waiting.split('HOLDER')[0] in err.getvalue()
                            and ('lists' in held or os.path.exists(os.path.join(folder, 'apt-get waits')))):
                        time.sleep(0.05)
                    holder.stdin.close()

                saved = (packages.DPKG_LOCKS, packages.LISTS_LOCK, os.environ['PATH'])
                packages.DPKG_LOCKS = [paths['lock-frontend'], paths['lock']]
                packages.LISTS_LOCK = paths['lists']
                os.environ['PATH'] = stand_ins + os.pathsep + os.environ['PATH']
                letting_go = threading.Thread(target=let_go) if lets_go else None
                try:
                    if letting_go:
                        letting_go.start()
                    arguments = REGISTRY['run'].read([], {'GRELK_LOCK_SECONDS': variable} if variable else {})
                    with contextlib.redirect_stderr(err):
                        got = session.run('run', lambda s, _: packages.need(s, 'build'), arguments)
                finally:
                    if letting_go:
                        letting_go.join()
                    packages.DPKG_LOCKS, packages.LISTS_LOCK, os.environ['PATH'] = saved
                    for signum in session.SIGNALS:
                        signal.signal(signum, signal.SIG_DFL)
                self.assertEqual(got, status, err.getvalue())
                lines = [line.replace(f'apt-get (pid {holder.pid})', 'HOLDER') for line in err.getvalue().splitlines()
                         if not line.startswith('== installing') and not line.startswith('== Run the command')]
                self.assertEqual(lines, said)
                with open(os.path.join(folder, 'calls')) as f:
                    calls = [line.split() for line in f]
                self.assertEqual([verb for verb, _ in calls], verbs)
                bound = int(variable or BOUNDS['lock'])
                self.assertTrue(all(0 <= int(timeout) <= bound for _, timeout in calls), calls)
                if lets_go and 'lists' not in held:
                    self.assertGreater(int(calls[-1][1]), 0, 'apt-get install was not given time to wait')


class DesktopScale(unittest.TestCase):
    """display.desktop_dpi runs xrdb and xdpyinfo through the session (stand-ins here, which
    record their calls) unless GRELK_DPI's value is given, and says where the scale came from."""

    def stand_in(self, folder, name, output):
        path = os.path.join(folder, name)
        with open(path, 'w') as f:
            f.write(f'#!/bin/sh\necho {name} >>{folder}/calls\nprintf \'{output}\'\n')
        os.chmod(path, 0o755)

    def test_where_the_run_command_takes_the_scale_from(self):
        xdpyinfo = 'screen #0:\\n  resolution:    144x144 dots per inch\\n'
        # GRELK_DPI's checked value, xrdb -query's output, xdpyinfo's, the scale, what is said, the tools run
        # clang-format off
        cases = [
            (None, 'Xft.dpi:\\t192\\n', xdpyinfo, 192, "192 dpi (the X resources' Xft.dpi)",   ['xrdb', 'xdpyinfo']),
            (None, '',                 xdpyinfo, 144, "144 dpi (the X screen's resolution)", ['xrdb', 'xdpyinfo']),
            (None, '',                 '',        96, '96 dpi (neither',                     ['xrdb', 'xdpyinfo']),
            (168,  'Xft.dpi:\\t192\\n', xdpyinfo, 168, '168 dpi (GRELK_DPI)',                []),
        ]
        # clang-format on
        for setting, resources, screen, dpi, said, run in cases:
            with self.subTest(setting=setting, resources=resources, screen=screen):
                folder = tempfile.mkdtemp()
                self.addCleanup(shutil.rmtree, folder, True)
                self.stand_in(folder, 'xrdb', resources)
                self.stand_in(folder, 'xdpyinfo', screen)
                saved = {name: os.environ.get(name) for name in ('PATH', 'TMPDIR')}
                os.environ.update(PATH=folder + os.pathsep + os.environ['PATH'], TMPDIR=folder)
                err = io.StringIO()
                s = session.Session('run')
                try:
                    with contextlib.redirect_stderr(err):
                        got = display.desktop_dpi(s, setting)
                finally:
                    s.close()
                    for name, value in saved.items():
                        if value is None:
                            os.environ.pop(name, None)
                        else:
                            os.environ[name] = value
                self.assertEqual(got, dpi)
                self.assertIn(f"== the desktop's scale: {said}", err.getvalue())
                calls = os.path.join(folder, 'calls')
                with open(calls, 'a+') as f:
                    f.seek(0)
                    self.assertEqual(f.read().split(), run)


if __name__ == '__main__':
    unittest.main(verbosity=2)
