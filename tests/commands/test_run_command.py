#!/usr/bin/env python3
"""The run command as users found it failing, driven the way they drove it: interrupted at each
step, killed, given a damaged prefix, a full disk or a prefix it cannot save, run from a folder
named with a space and a letter outside ASCII in a bare environment, and asked which packages it
installs. Each class is one ctest test (tests/commands/CMakeLists.txt):

    test_run_command.py Interrupts | Leftovers | DamagedPrefix | Scale | SetUpFailures | AnyPath |
                        Packages

The runs use the build that the test command made (a command started beneath it builds nothing)
and a prefix of the class's own, build/command-tests/CLASS/wineprefix, copied from the one the
test command made for the tests, so that the classes can run side by side and none makes a prefix
that it does not test the making of; the run from a new path and the interrupted build build in
folders of their own. Every run is started in a session of its
own with the environment variable GRELK_COMMAND_TEST naming it, so that a Ctrl+C is a SIGINT to
its process group as a terminal sends it, and every process it started, whatever became of it,
can be found by that variable.
"""
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import uuid

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'support'))
import command_tests as support  # noqa: E402
from command_tests import (BOUNDS, ON_SCREEN_DESKTOP, ON_SCREEN_HEADLESS, WINESERVER, WORK,  # noqa: E402,F401
                           CommandTest, Run, Xvfb, grelkenv, prefix_left)
from grelkcmd import packages  # noqa: E402

class Interrupts(CommandTest):
    """Ctrl+C at every step ends the run with 130 (TERM with 143), says last that it was
    interrupted and at what, prints no screenshot path and leaves nothing running: not the build,
    not Xvfb, not any Wine process of its prefix."""

    def interrupt(self, run, at, signum, *stages, inside=None):
        """Interrupts `run` once it has said `at` and, if given, once `inside` (a word of a command
        line) runs, so that the signal comes in the middle of the step, not at its start."""
        run.wait_for(at)
        if inside:
            run.wait_until(run.runs(inside), f'started {inside}')
        self.assertIsNone(run.process.poll(), 'the step ended before the interrupt' + run.context())
        run.signal(signum)
        status = run.finish(timeout=BOUNDS['end'])
        name = signal.Signals(signum).name
        self.assertEqual(status, 128 + signum, run.context())
        said = [s for s in stages if run.stderr.endswith(
            f'== interrupted by {name} while {s}; everything this command started is stopped\n')]
        # Last: nothing that it stopped had its say after it (a lost X connection, "Killed").
        self.assertTrue(said, f'the last line is not that of an interrupt while {" or ".join(stages)}'
                        + run.context())
        self.assertEqual(run.stdout, '', 'the run printed something, as if it had succeeded' + run.context())
        self.assert_nothing_left(run)
        print(f'ok: {name} while {said[0]}: exit status {status}, nothing left running')

    def test_every_step(self):
        # The build, in a build folder of its own that is made anew: CMake is configuring it.
        fresh = os.path.join(WORK, 'interrupted-build')
        shutil.rmtree(fresh, ignore_errors=True)
        self.addCleanup(shutil.rmtree, fresh, True)
        self.interrupt(Run(self, env={'GRELK_BUILD': fresh}), '== building Grelk', signal.SIGINT,
                       'building Grelk', inside='x86_64-w64-mingw32-g')
        # The prefix being made (wineboot).
        shutil.rmtree(support.PREFIX, ignore_errors=True)
        self.interrupt(Run(self), '== making the Wine prefix', signal.SIGINT, 'making the Wine prefix ' + support.PREFIX
                       + ' (about 20 s, once)', inside='wineboot')
        # Grelk on the private Xvfb, before its screenshot; the prefix left half made is made anew.
        run = Run(self)
        # The paint may be complete by the time the signal comes: Grelk is on screen in each step.
        self.interrupt(run, ON_SCREEN_HEADLESS, signal.SIGINT, "waiting for Grelk's first paint",
                       "activating Grelk's dialog", 'taking the screenshot')
        self.assertIn('== making the Wine prefix', run.stderr, 'the half-made prefix was not noticed')
        # Grelk on a desktop until it is closed; TERM as a closing terminal's shell sends it.
        desktop = Xvfb(self)
        self.interrupt(Run(self, display=desktop.display), ON_SCREEN_DESKTOP, signal.SIGTERM,
                       'showing Grelk until it is closed', inside='Grelk.exe')


class Leftovers(CommandTest):
    """Wine processes that a killed run left in its prefix are named and stopped by the next run,
    which then succeeds; those that ended by themselves before it looked are neither named nor
    claimed as stopped; those that no command of the project started are left alone."""

    def killed_run(self):
        """A run killed with Grelk on screen, and what it left in its prefix: the wineserver at
        least, which the kill does not reach. Its processes are left running as they were."""
        killed = Run(self)
        killed.wait_for(ON_SCREEN_HEADLESS)
        killed.signal(signal.SIGKILL)
        killed.finish()
        # Only Wine's processes outlive the command; what it started itself dies with it.
        self.assertEqual(killed.left(spared=lambda pid: grelkenv.serves(pid, support.PREFIX)), [], killed.context())
        return killed

    def frozen_leftovers(self):
        """Stops (SIGSTOP) every Wine process of the prefix: a wineserver with no clients left ends
        by itself, and on a slow machine may do so before the next run looks; a stopped one
        cannot, so the next run's naming and stopping is always exercised."""
        self.addCleanup(grelkenv.stop, support.PREFIX)
        for pid, _ in prefix_left():
            try:
                os.kill(pid, signal.SIGSTOP)
            except ProcessLookupError:
                pass  # it ended before it could be held
        left = prefix_left()
        # Without a wineserver this test proves nothing: the kill never reaches it.
        self.assertTrue(any(name.startswith('wineserver') for _, name in left), left)
        return left

    def test_a_killed_runs_processes_are_named_and_stopped(self):
        killed = self.killed_run()
        left = self.frozen_leftovers()
        print('left by the killed run:', ' '.join(f'{pid} {name}' for pid, name in left))
        run = Run(self)
        self.assert_succeeded(run)
        self.assertIn(f'== left running in {support.PREFIX} by a command that did not end (pid {killed.process.pid}, '
                      'run.sh, since', run.stderr, run.context())
        named = re.search(r'\n== ((?:\d+ \S+ ?)+); stopped them\n', run.stderr)
        self.assertIsNotNone(named, run.context())
        words = named.group(1).split()
        self.assertEqual(sorted(zip(map(int, words[::2]), words[1::2])), left, run.context())
        self.assert_nothing_left(run)  # none of them either: they all served the prefix

    def test_leftovers_that_ended_by_themselves_are_not_claimed(self):
        self.killed_run()
        # As a wineserver with no clients does on its own, but at once: none is left to name.
        grelkenv.stop(support.PREFIX)
        self.assertEqual(prefix_left(), [])
        run = Run(self)
        self.assert_succeeded(run)
        self.assertNotIn('left running in', run.stderr, run.context())
        self.assertNotIn('stopped them', run.stderr, run.context())
        self.assert_nothing_left(run)

    def start_server(self):
        """A wineserver for the prefix that no command of the project started."""
        env = dict(os.environ, WINEPREFIX=support.PREFIX)
        subprocess.run([WINESERVER, '-p'], env=env, check=True)
        self.addCleanup(subprocess.run, [WINESERVER, '-k'], env=env)
        return [p for p in prefix_left() if p[1].startswith('wineserver')]

    def test_another_wineserver_is_waited_for_and_left_alone(self):
        Run(self).finish()  # a prefix made, and its lock file clean
        server = self.start_server()
        self.assertEqual(len(server), 1, prefix_left())
        run = Run(self)
        status = run.finish()
        self.assertEqual(status, 1, run.context())
        self.assertIn(f'Wine processes that no command of this project started serve {support.PREFIX}: '
                      f'{server[0][0]} {server[0][1]};', run.stderr, run.context())
        self.assertIn('they still run: let them end', run.stderr, run.context())
        self.assertGreaterEqual(run.took, 10)
        self.assertEqual(run.stdout, '')
        self.assertEqual(prefix_left(), server, 'the other wineserver was not left alone')

    def test_nothing_is_stopped_while_another_command_holds_the_prefix(self):
        Run(self).finish()
        server = self.start_server()
        with open(support.PREFIX + '.lock', 'a+') as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            lock.truncate(0)
            lock.write('pid 1, a command of the test, since now\n')
            lock.flush()
            run = Run(self, env={'GRELK_LOCK_SECONDS': '3'})
            status = run.finish()
            self.assertEqual(status, 1, run.context())
            # The process that holds the lock is named, not the line its file holds.
            self.assertIn(f'== waiting for the Wine prefix {support.PREFIX}: another command holds it (pid {os.getpid()}, ',
                          run.stderr, run.context())
            self.assertIn('gave up after 3 s', run.stderr, run.context())
            self.assertEqual(prefix_left(), server)
            lock.truncate(0)


class DamagedPrefix(CommandTest):
    """A prefix whose registry or fonts were damaged is noticed, made anew or given its settings
    again, and the run ends with Grelk's dialog at its size (the command checks what it wrote
    against what the prefix's files then hold); a dialog of another size (here from a dialog font
    that the prefix's check does not look at: Wine's replacement of "MS Shell Dlg" by another
    face) fails the run."""

    def registry(self, *arguments):
        env = dict(os.environ, WINEPREFIX=support.PREFIX, WINEDEBUG='-all')
        subprocess.run(['setarch', 'x86_64', '-R', grelkenv.WINE64, 'reg'] + list(arguments), env=env, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run([WINESERVER, '-w'], env=env, check=True)

    def test_each_damage_is_repaired(self):
        def cut(name):
            def damage():
                path = os.path.join(support.PREFIX, name)
                with open(path, 'rb') as f:
                    data = f.read()
                with open(path, 'wb') as f:
                    f.write(data[:len(data) // 2])
            return damage

        def replace(name, old, new):
            def damage():
                path = os.path.join(support.PREFIX, name)
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                self.assertIn(old, text)
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text.replace(old, new))
            return damage

        # what, the damage, what the run says
        # clang-format off
        cases = [
            ('system.reg deleted',     lambda: os.remove(os.path.join(support.PREFIX, 'system.reg')),
                                       'is damaged, and is made anew'),
            ('system.reg cut in half', cut('system.reg'),                 'is damaged, and is made anew'),
            ('a window setting changed', replace('user.reg', '"Managed"="N"', '"Managed"="Y"'),
                                       'lacks some of its settings, which are written again'),
            ('Tahoma deleted',         lambda: os.remove(os.path.join(support.PREFIX, 'drive_c/windows/Fonts/tahoma.ttf')),
                                       'lacks some of its settings, which are written again'),
            ('the scale set by hand',  lambda: self.registry('add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels',
                                                             '/t', 'REG_DWORD', '/d', '120', '/f'),
                                       'lacks some of its settings, which are written again'),
        ]
        # clang-format on
        self.assert_succeeded(Run(self))
        for what, damage, said in cases:
            with self.subTest(what):
                damage()
                run = Run(self)
                self.assert_succeeded(run)
                self.assertIn(f'== the Wine prefix {support.PREFIX} {said}', run.stderr, run.context())
                print(f'ok: {what}: {said}')

    def test_a_dialog_of_another_size_fails_the_run(self):
        self.assert_succeeded(Run(self))
        replacements = 'HKCU\\Software\\Wine\\Fonts\\Replacements'
        self.registry('add', replacements, '/v', 'MS Shell Dlg', '/t', 'REG_SZ', '/d', 'DejaVu Sans', '/f')
        self.addCleanup(self.registry, 'delete', replacements, '/v', 'MS Shell Dlg', '/f')
        run = Run(self)
        status = run.finish()
        self.assertEqual(status, 1, run.context())
        self.assertRegex(run.stderr, r"grelkctl: the main dialog's client area is \d+ x \d+, not 1167 x 652",
                         run.context())
        self.assertIn("== Grelk's dialog is not the size that the program's layout gives it", run.stderr)
        self.assertEqual(run.stdout, '')
        self.assert_nothing_left(run)


def png_size(path):
    """(width, height) from a PNG file's header."""
    with open(path, 'rb') as f:
        header = f.read(24)
    return int.from_bytes(header[16:20], 'big'), int.from_bytes(header[20:24], 'big')


class Scale(CommandTest):
    """GRELK_DPI for the run without a display, at 144 and 192 dpi: Grelk is laid out at that scale,
    under Wine 8 and Wine 10 alike, and passes the command's checks (its size at the scale, the
    complete first paint, the active caption). Its screenshot shows the layout's client area inside
    Wine's frame (as wide on the left, right and bottom, the caption above), every frame's plot area
    filled and carrying its plot, the lines one pixel wide (frame_plots.py). The next run without
    GRELK_DPI is back at 96 dpi, its screenshot docs/grelk.png's (tools/screenshot.py)."""

    # The layouts at each scale, worked out by hand, are frame_plots.py's (LAYOUTS).
    def scale(self):
        """The prefix's LogPixels, as Wine reads it."""
        kind, dpi = (grelkenv.RegistryFiles(support.PREFIX).key('HKCU\\Control Panel\\Desktop') or {}).get('logpixels', (None, None))
        return dpi if kind == 'REG_DWORD' else None

    def assert_as_documented(self, run):
        compared = subprocess.run([sys.executable, os.path.join(ROOT, 'tools', 'screenshot.py'), 'compare',
                                   run.environment['GRELK_SCREENSHOT']], capture_output=True, text=True)
        self.assertEqual(compared.returncode, 0, compared.stdout + compared.stderr)

    def assert_laid_out(self, shot, dpi):
        frame_plots = ['/usr/bin/python3', '-s', '-B', os.path.join(ROOT, 'tests', 'commands', 'frame_plots.py')]
        client = [int(n) for n in subprocess.run(frame_plots + ['client-size', str(dpi)], capture_output=True,
                                                 text=True, check=True).stdout.split()]
        width, height = png_size(shot)
        border = (width - client[0]) // 2
        self.assertEqual((width - client[0], border > 0), (2 * border, True),
                         f'a {width} x {height} window around a client area {client[0]} wide')
        caption = height - client[1] - border  # the frame's top edge and the caption
        self.assertGreater(caption, border, f'a {width} x {height} window around a client area {client[1]} high')
        plots = subprocess.run(frame_plots + [shot, str(border), str(caption), str(dpi)], capture_output=True, text=True)
        self.assertEqual(plots.returncode, 0, plots.stdout + plots.stderr)
        print(plots.stdout, end='')

    def test_runs_at_144_and_192_dpi_then_one_back_at_96(self):
        for dpi in (144, 192):
            with self.subTest(f'{dpi} dpi'):
                run = Run(self, env={'GRELK_DPI': str(dpi)})
                self.assert_succeeded(run)
                self.assertEqual(self.scale(), dpi)
                self.assert_laid_out(run.environment['GRELK_SCREENSHOT'], dpi)
        run = Run(self)
        self.assert_succeeded(run)
        self.assertEqual(self.scale(), 96)
        self.assert_as_documented(run)


class SetUpFailures(CommandTest):
    """A failed step of the prefix's set-up ends the run with a message that names the step and
    shows what it printed: the prefix on a full file system (a 50 MB tmpfs), and registry
    settings that cannot be saved (the prefix's folder mounted read-only)."""

    def mount(self, *arguments):
        subprocess.run(['mount'] + list(arguments), check=True)

    def unmount(self, folder):
        subprocess.run(['umount', folder], check=True)

    def test_a_full_disk(self):
        disk = os.path.join(WORK, 'full-disk')
        os.makedirs(disk, exist_ok=True)
        self.mount('-t', 'tmpfs', '-o', 'size=50m', 'tmpfs', disk)
        self.addCleanup(self.unmount, disk)
        prefix = os.path.join(disk, 'wineprefix')
        run = Run(self, env={'GRELK_WINEPREFIX': prefix})
        status = run.finish()
        self.assertNotIn(status, (0, 53), run.context())
        self.assertRegex(run.stderr, r'== making the Wine prefix \(\w+\) failed \(\w+ ended with exit status \d+\); '
                         'its command line and its last output:', run.context())
        self.assertIn('\n   $ /usr/lib/wine/wine64 wineboot -u\n', run.stderr, run.context())
        self.assertRegex(run.stderr, r' 100% ' + re.escape(disk), run.context())
        self.assertEqual(run.stdout, '')
        self.assert_nothing_left(run, prefix)

    def test_settings_that_cannot_be_saved(self):
        self.assert_succeeded(Run(self))
        user_reg = os.path.join(support.PREFIX, 'user.reg')
        with open(user_reg, encoding='utf-8') as f:
            text = f.read()
        self.assertIn('"Managed"="N"\n', text)
        with open(user_reg, 'w', encoding='utf-8') as f:
            f.write(text.replace('"Managed"="N"\n', ''))
        self.mount('--bind', support.PREFIX, support.PREFIX)
        self.addCleanup(self.unmount, support.PREFIX)
        self.mount('-o', 'remount,bind,ro', support.PREFIX)
        run = Run(self)
        status = run.finish()
        self.assertEqual(status, 1, run.context())
        self.assertIn(f'== the Wine prefix {support.PREFIX} still lacks its settings after they were written:\n'
                      '   HKCU\\Software\\Wine\\X11 Driver: Managed is missing', run.stderr, run.context())
        self.assertRegex(run.stderr, r'could not save registry.*Read-only file system', run.context())
        self.assertEqual(run.stdout, '')
        self.assert_nothing_left(run)


class AnyPath(CommandTest):
    """The run command from a clone of HEAD in a folder named with a space and a letter outside
    ASCII, in a bare environment (env -i with PATH and HOME only, so no LANG): it builds anew there
    (the clone and its build folder are kept between runs, so later runs build only what changed),
    runs Wine in a prefix there (a copy of the class's) and ends with its screenshot."""

    def test_a_clone_in_a_folder_named_grelk_u_umlaut(self):
        home = os.path.join(WORK, 'any path ü')
        clone = os.path.join(home, 'grelk ü')
        head = subprocess.check_output(['git', '-C', ROOT, 'rev-parse', 'HEAD'], text=True).strip()
        if os.path.isdir(os.path.join(clone, '.git')):
            subprocess.run(['git', '-C', clone, 'fetch', '-q', ROOT, 'HEAD'], check=True)
        else:
            shutil.rmtree(clone, ignore_errors=True)
            subprocess.run(['git', 'clone', '-q', '--no-checkout', ROOT, clone], check=True)
        subprocess.run(['git', '-C', clone, 'checkout', '-q', '--detach', '-f', head], check=True)
        build = os.path.join(home, 'build')
        prefix = os.path.join(build, 'wineprefix')
        shutil.rmtree(prefix, ignore_errors=True)
        if os.path.isdir(support.PREFIX):
            os.makedirs(build, exist_ok=True)
            support.copy_prefix(support.PREFIX, prefix)
        self.addCleanup(shutil.rmtree, prefix, True)
        shot = os.path.join(home, 'grelk ü.png')
        tag = uuid.uuid4().hex
        run = Run(self, tag=tag, command=['env', '-i', 'PATH=/usr/bin:/bin', 'HOME=' + os.environ.get('HOME', '/root'),
                                          'GRELK_BUILD=' + build, 'GRELK_SCREENSHOT=' + shot,
                                          'GRELK_COMMAND_TEST=' + tag, os.path.join(clone, 'scripts', 'run.sh')])
        status = run.finish(timeout=BOUNDS['command'])
        self.assertEqual(status, 0, run.context())
        self.assertEqual(run.stdout, shot + '\n', run.context())
        self.assertTrue(os.path.getsize(shot) > 0)
        print(f'ok: the run from {clone} ended with 0 and its screenshot in {run.took:.0f} s '
              '(building when the build is new)')
        self.assert_nothing_left(run, prefix)


class Packages(CommandTest):
    """Each command asks for the packages of what it does: stand-ins for dpkg-query (nothing is
    installed) and apt-get (records what it is asked to install, then fails) show the list."""

    def asked(self, command, *arguments):
        bin_dir = os.path.join(self.work.name, 'bin')
        record = os.path.join(self.work.name, 'asked')
        os.makedirs(bin_dir, exist_ok=True)
        stand_ins = {'dpkg-query': 'exit 1\n',
                     'apt-get': f'case " $* " in *" update "*) exit 0 ;; esac\necho "$@" >{record}\nexit 97\n',
                     'sudo': 'exec "$@"\n'}
        for name, body in stand_ins.items():
            with open(os.path.join(bin_dir, name), 'w') as f:
                f.write('#!/bin/sh\n' + body)
            os.chmod(os.path.join(bin_dir, name), 0o755)
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ['PATH'],
                   GRELK_BUILD=os.path.join(self.work.name, 'build'), TMPDIR=self.work.name)
        result = subprocess.run([os.path.join(ROOT, 'scripts', command + '.sh')] + list(arguments), env=env,
                                capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 97, result.stderr)
        with open(record) as f:
            words = f.read().split()
        # What apt-get is told besides the packages: install and its options, one with its value.
        return {w for w in words if not w.startswith('-') and '::' not in w} - {'install'}

    def test_each_command_asks_for_its_own(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        window_managers = {'openbox', 'metacity', 'icewm', 'fluxbox', 'wmctrl'}
        # What differs by this machine's Debian release comes from the driver's lists: the
        # sanitizers' runtime follows the release's LLVM, and clang-format is Debian 12's only.
        sanitizer_runtime = next(p for p in packages.lists('native') if p.startswith('libclang-rt-'))
        formatter = {'clang-format'} & set(packages.lists('test'))
        # command, arguments, packages it needs among others, packages it must not ask for
        # clang-format off
        cases = [
            ('run',     [],          {'wine64', 'fonts-wine', 'xvfb', 'g++-mingw-w64-x86-64-posix', 'imagemagick',
                                      'x11-xserver-utils'},
                                     window_managers | {'clang-format', 'gnuplot-nox', 'git', 'zip', 'clang',
                                                        'python3-matplotlib'}),
            ('test',    [],          {'wine64', 'xvfb', 'openbox', 'clang', 'git', 'zip'} | formatter,
                                     {'python3-matplotlib', 'libcairo2-dev'}),
            ('bench',   ['--quick'], {'wine64', 'xvfb', 'python3-matplotlib', 'gnuplot-nox', 'libcairo2-dev'},
                                     window_managers | {'clang-format', 'git', 'zip'}),
            ('release', [],          {'g++-mingw-w64-x86-64-posix', 'zip', 'git', 'icoutils'},
                                     window_managers | {'wine64', 'xvfb', 'clang-format', 'gnuplot-nox'}),
            ('fuzz',    ['1'],       {'clang', sanitizer_runtime},
                                     window_managers | {'wine64', 'xvfb', 'g++-mingw-w64-x86-64-posix', 'git'}),
        ]
        # clang-format on
        for command, arguments, needed, not_needed in cases:
            with self.subTest(command):
                asked = self.asked(command, *arguments)
                self.assertLessEqual(needed, asked)
                self.assertEqual(asked & not_needed, set())


if __name__ == '__main__':
    unittest.main(verbosity=2)
