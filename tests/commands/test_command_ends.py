#!/usr/bin/env python3
"""How the commands end when they are killed, interrupted during a build, run out of disk, wait
for a lock, or are given a test filter that matches nothing; each class is one ctest test
(tests/commands/CMakeLists.txt):

    test_command_ends.py Killed | InterruptedBuilds | FullDisk | LockHolder | EmptyFilter

The commands are started as test_run_command.py starts them (Run), each marked with its own
GRELK_COMMAND_TEST, so that every process they started can be found whatever became of it.
"""
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'support'))
from command_tests import BOUNDS, ON_SCREEN_HEADLESS, WORK, CommandTest, Run, carrying, wait_for  # noqa: E402


def compiling(run):
    """Whether the command's build compiles: ninja runs, and a compiler under it (not one of
    CMake's checks while it configures)."""
    lines = [line for _, line in carrying(run.tag)]
    return any(line.startswith('ninja ') or '/ninja ' in line for line in lines) and any('cc1plus' in line
                                                                                         for line in lines)


def newest_change(folder):
    newest = 0.0
    for path, _, files in os.walk(folder):
        for name in files:
            try:
                newest = max(newest, os.lstat(os.path.join(path, name)).st_mtime)
            except OSError:
                pass
    return newest


def fresh_folder(test, name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    test.addCleanup(shutil.rmtree, folder, True)
    return folder


def installed_stand_in(test):
    """A folder for PATH with a dpkg-query that finds every package installed: a command then
    goes straight to its build without installing what it would otherwise need."""
    folder = tempfile.mkdtemp(prefix='grelk-command-test-bin.')
    test.addCleanup(shutil.rmtree, folder, True)
    with open(os.path.join(folder, 'dpkg-query'), 'w') as f:
        f.write('#!/bin/sh\necho "install ok installed"\n')
    os.chmod(os.path.join(folder, 'dpkg-query'), 0o755)
    return folder + os.pathsep + os.environ['PATH']


class Killed(CommandTest):
    """kill -9 of a command: what it started dies with it (but Wine's processes, which the next
    command in the prefix stops), and the next command removes its temporary folder."""

    def test_kill_9_during_the_build_leaves_nothing_building(self):
        build = fresh_folder(self, 'killed-build')
        run = Run(self, env={'GRELK_BUILD': build})
        run.wait_for('== building Grelk')
        wait_for(self, lambda: compiling(run), BOUNDS['step'], 'a compiler of the build')
        killed_at = time.monotonic()
        os.kill(run.process.pid, signal.SIGKILL)
        run.finish()
        wait_for(self, lambda: not carrying(run.tag), BOUNDS['end'], 'the end of every process the killed command started')
        gone = time.time()
        print(f'ok: nothing of the killed build ran {time.monotonic() - killed_at:.1f} s after the kill')
        self.assertFalse(os.path.exists(os.path.join(build, 'win', 'Grelk.exe')), 'the killed build linked Grelk.exe')
        self.assertLessEqual(newest_change(build), gone, 'a file in the build folder changed after the build ended')

    def test_the_next_command_removes_a_killed_ones_temporary_folder(self):
        tmp = tempfile.mkdtemp(prefix='grelk-command-test-tmp.')
        self.addCleanup(shutil.rmtree, tmp, True)
        killed = Run(self, env={'TMPDIR': tmp})
        killed.wait_for(ON_SCREEN_HEADLESS)
        left = [n for n in os.listdir(tmp) if n.startswith('grelk.')]
        self.assertNotEqual(left, [], 'the command keeps no temporary folder: this test proves nothing')
        killed.signal(signal.SIGKILL)
        killed.finish()
        run = Run(self, env={'TMPDIR': tmp})
        self.assert_succeeded(run)
        self.assertEqual([n for n in os.listdir(tmp) if n.startswith('grelk.')], [],
                         'temporary folders left' + run.context())


class InterruptedBuilds(CommandTest):
    """INT or TERM during the build of every command that builds: the exit status of the signal,
    the last line naming the build, and nothing left running or building."""

    def test_each_command_interrupted_during_its_build(self):
        clone = os.path.join(WORK, 'interrupted-release-clone')
        if not os.path.isdir(os.path.join(clone, '.git')):
            shutil.rmtree(clone, ignore_errors=True)
            subprocess.run(['git', 'clone', '-q', '--no-checkout', ROOT, clone], check=True)
        head = subprocess.check_output(['git', '-C', ROOT, 'rev-parse', 'HEAD'], text=True).strip()
        subprocess.run(['git', '-C', clone, 'fetch', '-q', ROOT, 'HEAD'], check=True)
        subprocess.run(['git', '-C', clone, 'checkout', '-q', '--detach', '-f', head], check=True)
        path = installed_stand_in(self)
        # command, arguments, the build's stage, signal
        # clang-format off
        cases = [
            (os.path.join(clone, 'scripts', 'release.sh'), [], 'building the release', signal.SIGTERM),
            (os.path.join(ROOT, 'scripts', 'release.sh'),  [], 'building the release', signal.SIGINT),
            (os.path.join(ROOT, 'scripts', 'bench.sh'),    ['--quick'], 'building Grelk', signal.SIGTERM),
            (os.path.join(ROOT, 'scripts', 'bench.sh'),    ['--quick'], 'building Grelk', signal.SIGINT),
        ]
        # clang-format on
        for command, arguments, stage, signum in cases:
            if 'release' in command and command.startswith(ROOT) and subprocess.run(
                    ['git', '-C', ROOT, 'diff', '--quiet', 'HEAD']).returncode != 0:
                command = os.path.join(clone, 'scripts', 'release.sh')  # the checkout has changes: the clone
            name = signal.Signals(signum).name
            with self.subTest(command=os.path.basename(command), signal=name):
                build = fresh_folder(self, 'interrupted-build')
                run = Run(self, command=[command] + arguments, env={'GRELK_BUILD': build, 'PATH': path})
                run.wait_for(f'== {stage}')
                wait_for(self, lambda: compiling(run), BOUNDS['step'], 'a compiler of the build')
                os.kill(run.process.pid, signum)
                status = run.finish(timeout=BOUNDS['end'])
                self.assertEqual(status, 128 + signum, run.context())
                self.assertTrue(run.stderr.endswith(f'== interrupted by {name} while {stage}; everything this command '
                                                    'started is stopped\n'), run.context())
                self.assertEqual(run.left(), [], 'left running by the command' + run.context())
                ended = time.time()
                self.assertLessEqual(newest_change(build), ended, 'the build went on')
                print(f'ok: {os.path.basename(command)}: {name} while {stage}: exit status {status}, nothing left')


class FullDisk(CommandTest):
    """A build on a full file system (a 2 MB tmpfs as the build folder) ends with a line of the
    command's own naming the step and showing the free space there."""

    def test_a_full_disk_during_the_build(self):
        disk = os.path.join(WORK, 'full-build-disk')
        os.makedirs(disk, exist_ok=True)
        subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=2m', 'tmpfs', disk], check=True)
        self.addCleanup(subprocess.run, ['umount', disk], check=True)
        run = Run(self, env={'GRELK_BUILD': disk})
        status = run.finish()
        # The build needs over 3 MB (about 3.4 with Debian 13's MinGW-w64, 4.4 with Debian 12's):
        # on 2 MB it cannot succeed. If it does, the disk at the end says where it wrote.
        self.assertNotEqual(status, 0, run.context() + '\n--- the disk at the end:\n' + subprocess.run(
            ['df', '-h', disk], capture_output=True, text=True).stdout)
        self.assertRegex(run.stderr, r'\n== building Grelk failed \(cmake ended with exit status \d+\)(; its command line and its last output:)?'
                         r'\n(   .*\n)*== the file system of ' + disk + ':\n', run.context())
        # Which tool meets the full disk first depends on what the build runs side by side. Not
        # every tool names the cause (ar says "reason: Success"), and the linker removes what it
        # could not write (grelkctl.exe, 0.8 MB: seen at 87 % used): the disk shows full, or the
        # tool said so.
        used = re.search(r'\n   Filesystem +Size +Used +Avail +Use% +Mounted on\n'
                         r'   tmpfs +2\.0M +\S+ +\S+ +([0-9]+)% +' + re.escape(disk) + '\n', run.stderr)
        self.assertIsNotNone(used, run.context())
        self.assertTrue(int(used.group(1)) >= 95 or 'No space left on device' in run.stderr,
                        'the disk does not show full, and no tool said so' + run.context())
        self.assertEqual(run.stdout, '')
        self.assertEqual(run.left(), [], 'left running by the command' + run.context())


class LockHolder(CommandTest):
    """A command waiting for a lock names its holder only while that one runs: a lock whose file
    still names a command that has ended (the holder that took it since has not written its name
    yet) is said to be held by the process that holds it, by its PID and command line, never by
    the command that ended."""

    def test_a_holder_that_has_ended_is_not_named(self):
        build = fresh_folder(self, 'locked-build')
        os.makedirs(build)
        ended = subprocess.Popen(['true'])
        ended.wait()
        # This test holds the lock: by the kernel's table of locks, its PID and command line.
        by_kernel = f'pid {os.getpid()}, {" ".join(sys.orig_argv)[:60]}'
        live = f'pid {os.getpid()}, a command of the test, since now'
        # holder's text, what the waiting command says of the holder (the start of it)
        # clang-format off
        cases = [
            (f'pid {ended.pid}, run.sh, since 2026-01-01 10:00:00\n',                  by_kernel),
            (f'pid {os.getpid()}, run.sh, since 2026-01-01 10:00:00\nstart 1\n',          by_kernel),
            (live + '\n',                                                               live + ')'),
        ]
        # clang-format on
        for text, said in cases:
            with self.subTest(text.splitlines()[0]), open(os.path.join(build, '.lock'), 'a+') as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                lock.truncate(0)
                lock.write(text)
                lock.flush()
                run = Run(self, env={'GRELK_BUILD': build, 'GRELK_LOCK_SECONDS': '1'})
                status = run.finish()
                self.assertEqual(status, 1, run.context())
                for line in (f'== waiting for the build folder {build}: another command holds it (',
                             f'== gave up after 1 s: the build folder {build} is still in use ('):
                    self.assertIn('\n' + line + said, '\n' + run.stderr, run.context())
                if said == by_kernel:
                    self.assertNotIn(text.splitlines()[0], run.stderr, 'the holder that ended is named' + run.context())


class EmptyFilter(CommandTest):
    """scripts/test.sh with a filter that matches no test says so and fails as soon as Wine is
    up, before any test runs or is counted, and before anything else is built or made: not the
    native tests, not the build with undefined-behaviour traps, not a prefix (it uses the class's
    copy)."""

    def test_a_filter_that_matches_nothing(self):
        run = Run(self, command=[os.path.join(ROOT, 'scripts', 'test.sh'), '-R', 'NoSuchTest'])
        status = run.finish()
        self.assertNotEqual(status, 0, run.context())
        self.assertIn('== the filter -R NoSuchTest matches no test of the Windows build', run.stderr, run.context())
        self.assertNotIn('tests: ', run.stdout, 'tests counted' + run.context())
        for step in ('== the native tests', '== fuzzing', '== the tests under Wine', '== building the plotting maths',
                     '== building the unit tests with undefined-behaviour traps', '== making the Wine prefix',
                     '== copying the Wine prefix'):
            self.assertNotIn(step, run.stderr, run.context())
        print(f'ok: the filter that matches nothing failed after {run.took:.0f} s')
        self.assertEqual(run.left(), [], 'left running by the command' + run.context())


if __name__ == '__main__':
    unittest.main(verbosity=2)
