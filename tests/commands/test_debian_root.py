#!/usr/bin/env python3
"""tools/debian_root.py and the driver's command behind scripts/debian13.sh
(scripts/grelkcmd/commands/debian13.py): the mirror it takes from APT's sources, the mounts it
finds below a folder, the root it never removes while something is mounted there; and, as root, a
command run in a small root made here from this machine's own files through the driver, as the
command runs each step: the mounts and the process exist only in the step's namespace, and are
gone once it ends, is interrupted (INT, TERM, HUP: passed on inside; 130, 143, 129, naming what it
was doing) or is killed with SIGKILL; a second command waits for the root's lock and gives up."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import debian_root  # noqa: E402
from bounds import BOUNDS  # noqa: E402

# A step of scripts/debian13.sh in a root, run by the driver as the command runs its steps: the
# session (its interrupts, the end), the root's lock, and the step in the root's namespace.
STEP = '''
import os, sys
sys.path.insert(0, sys.argv[1])
from grelkcmd import session
from grelkcmd.commands import REGISTRY, debian13
session.catch_signals()
root, argv = sys.argv[2], sys.argv[3:]


def step(s, arguments):
    debian13.hold(s, root)
    s.stage(f'running {" ".join(argv)} in the root')
    status, last = debian13.in_namespace(s, root, argv)
    s.say(f'last line: {last}')
    return status


sys.exit(session.run('debian13', step, REGISTRY['debian13'].read([], os.environ)))
'''

ONE_LINE = '''# a comment
deb http://mirror.example/debian bookworm main
deb [arch=amd64 signed-by=/k.gpg] http://security.example/debian-security bookworm-security main
deb-src http://src.example/debian bookworm main
deb http://other.example/x nodistro main # trailing comment
'''

DEB822 = '''Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://sec.example/debian-security
Suites: bookworm-security
Components: main

Types: deb
Enabled: no
URIs: http://disabled.example/debian
Suites: trixie
Components: main
'''


def poll(condition, what, seconds=30.0):
    """Waits for CONDITION for up to SECONDS; fails naming WHAT if it never holds."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f'within {seconds:.0f} s: {what}')
        time.sleep(0.05)


class Mirrors(unittest.TestCase):
    def test_sources_read_in_both_formats(self):
        # clang-format off
        cases = [
            ('one-line', ONE_LINE, [('http://mirror.example/debian', ['bookworm']),
                                    ('http://security.example/debian-security', ['bookworm-security']),
                                    ('http://other.example/x', ['nodistro'])]),
            ('deb822',   DEB822,   [('http://deb.example/debian', ['bookworm', 'bookworm-updates']),
                                    ('http://sec.example/debian-security', ['bookworm-security'])]),
            ('empty',    '',       []),
        ]
        # clang-format on
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(debian_root.parse_sources(text), expected)

    def test_the_hosts_own_release_picks_the_mirror(self):
        third_party = [('https://deb.nodesource.com/node_20.x', ['nodistro'])]
        # clang-format off
        cases = [
            ('deb822', debian_root.parse_sources(DEB822) + third_party,
             ('http://deb.example/debian', 'http://sec.example/debian-security')),
            ('third party first', third_party + debian_root.parse_sources(ONE_LINE),
             ('http://mirror.example/debian', 'http://security.example/debian-security')),
            ('none', third_party,
             ('http://deb.debian.org/debian', 'http://deb.debian.org/debian-security')),
        ]
        # clang-format on
        for name, sources, expected in cases:
            with self.subTest(name):
                self.assertEqual(debian_root.choose_mirrors(sources, 'bookworm'), expected)

    def test_the_roots_sources_name_its_release(self):
        argv = debian_root.mmdebstrap_command('/r', '13', 'http://m/debian', 'http://s/sec')
        self.assertEqual(argv[-5:], ['trixie', '/r', 'deb http://m/debian trixie main',
                                     'deb http://m/debian trixie-updates main',
                                     'deb http://s/sec trixie-security main'])
        self.assertIn('--variant=minbase', argv)


MOUNTINFO = r'''22 1 8:1 / / rw - ext4 /dev/vda rw
30 22 0:5 / /work/b/root/proc rw - proc proc rw
31 22 0:6 / /work/b/root/dev rw - devtmpfs udev rw
32 22 0:7 / /work/b/root-other rw - tmpfs tmpfs rw
33 22 0:8 / /work/b/with\040space/sys rw - sysfs sysfs rw
'''


class Mounts(unittest.TestCase):
    def test_mounts_below_a_folder(self):
        # clang-format off
        cases = [
            ('/work/b/root',       ['/work/b/root/proc', '/work/b/root/dev']),
            ('/work/b/root/',      ['/work/b/root/proc', '/work/b/root/dev']),
            ('/work/b/root/proc',  ['/work/b/root/proc']),
            ('/work/b/with space', ['/work/b/with space/sys']),
            ('/work/b/ro',         []),
            ('/work/c',            []),
        ]
        # clang-format on
        for path, expected in cases:
            with self.subTest(path):
                self.assertEqual(debian_root.mounts_under(path, MOUNTINFO), expected)

    def test_a_folder_with_a_mount_below_it_is_not_removed(self):
        if os.geteuid() != 0:
            self.skipTest('mounting a tmpfs needs root')
        skip_without_a_namespace(self)
        with tempfile.TemporaryDirectory() as work:
            target = os.path.join(work, 'root')
            os.makedirs(os.path.join(target, 'dev'))
            open(os.path.join(target, 'dev', 'kept'), 'w').close()
            # The mount in a namespace of this test's own, where scripts/debian13.sh's removal runs
            # too, as it removes a root.
            script = (f'import sys; sys.path.insert(0, {os.path.join(ROOT, "scripts")!r}); '
                      'import subprocess\n'
                      'from grelkcmd import session\n'
                      'from grelkcmd.commands import debian13\n'
                      f'subprocess.run(["mount", "-t", "tmpfs", "t", {target + "/dev"!r}], check=True)\n'
                      's = session.Session("debian13")\n'
                      'try:\n'
                      f'    debian13.remove(s, {target!r})\n'
                      'except session.Failed:\n'
                      '    sys.exit(3)\n'
                      'finally:\n'
                      '    s.close()\n')
            for case, argv, status in (('a mount below it', ['unshare', '--mount', '--propagation', 'private'], 3),
                                       ('nothing mounted there', [], 0)):
                with self.subTest(case):
                    if not argv:  # here the mount of the namespace above is gone: nothing is mounted
                        script = script.replace('subprocess.run(["mount"', 'subprocess.run(["true"')
                    result = subprocess.run(argv + [sys.executable, '-B', '-c', script], capture_output=True,
                                            text=True, timeout=BOUNDS['end'])
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                    if status:
                        self.assertIn(f'{target} has mounts below it ({target}/dev): nothing was removed',
                                      result.stderr)
                        self.assertTrue(os.path.exists(os.path.join(target, 'dev', 'kept')))
                    else:
                        self.assertFalse(os.path.exists(target))


def make_small_root(path):
    """A root holding sh and sleep with the libraries they load, laid out as this machine's (/bin
    a link to usr/bin where it is one), with the folders the mounts need; marked as made, so that
    the tool does not make it."""
    for top in ('bin', 'sbin', 'lib', 'lib64'):
        if os.path.islink('/' + top):
            os.makedirs(path, exist_ok=True)
            os.symlink(os.readlink('/' + top), os.path.join(path, top))
    programs = ['/bin/sh', shutil.which('sleep')]
    files = set(programs)
    for program in programs:
        listed = subprocess.run(['ldd', program], capture_output=True, text=True).stdout
        files |= {w for w in listed.split() if w.startswith('/')}
    for source in files:
        real = os.path.realpath(source)
        os.makedirs(path + os.path.dirname(real), exist_ok=True)
        shutil.copy2(real, path + real)
        # A link such as /bin/sh -> dash, where its folder is.
        link = os.path.realpath(os.path.dirname(source)) + '/' + os.path.basename(source)
        if link != real:
            os.makedirs(path + os.path.dirname(link), exist_ok=True)
            os.symlink(os.readlink(source), path + link)
    for folder in ('proc', 'sys', 'dev', 'etc'):
        os.makedirs(os.path.join(path, folder), exist_ok=True)
    open(os.path.join(path, debian_root.READY), 'w').close()


# A command that starts a sleep and, told to stop, says which signal told it.
STOPS_ON_SIGNALS = ('for s in INT TERM HUP; do trap "echo told $s >&2; exit 5" $s; done; '
                    'sleep 600 & wait')


def processes_in(root):
    """PIDs of the processes whose root directory is ROOT: the same folder, whatever path the
    kernel gives it from here (a root that is a mount of its own, seen from a chroot, shows the
    host's path)."""
    wanted = os.stat(root)
    found = []
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                seen = os.stat(f'/proc/{entry}/root')
            except OSError:
                continue
            if (seen.st_dev, seen.st_ino) == (wanted.st_dev, wanted.st_ino):
                found.append(int(entry))
    return found


def parent(pid):
    with open(f'/proc/{pid}/status') as f:
        return int(f.read().split('PPid:')[1].split()[0])


def skip_without_a_namespace(test):
    """Skips `test` (a case or a class) where no private mount namespace can be made: in a plain
    chroot (as pbuilder and schroot enter one) / is no mount point, and unshare cannot make the
    mounts private; scripts/debian13.sh cannot run there either."""
    refused = debian_root.namespace_refused()
    if refused:
        raise unittest.SkipTest(f'no private mount namespace can be made here ({refused}): / is no mount point, '
                                'as in a plain chroot, and a command in a Debian root needs one')


def host_mounts_under(root):
    """What findmnt lists in the host's namespace at or below ROOT."""
    listed = subprocess.run(['findmnt', '--raw', '--noheadings', '--output', 'TARGET'],
                            capture_output=True, text=True, check=True).stdout.split()
    return [m for m in listed if m == root or m.startswith(root + '/')]


@unittest.skipUnless(os.geteuid() == 0, 'mount namespaces and chroot need root')
class InTheRoot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        skip_without_a_namespace(cls)

    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.root = os.path.join(self.work, 'root')
        make_small_root(self.root)
        self.started = []

    def tearDown(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stdout.close()
            process.stderr.close()
        if os.path.exists(self.root):  # the test that kills it removes it too
            poll(lambda: not processes_in(self.root), 'the root\'s processes to end')
        shutil.rmtree(self.work)

    def start(self, *argv, **env):
        process = subprocess.Popen([sys.executable, '-B', '-c', STEP, os.path.join(ROOT, 'scripts'),
                                    self.root] + list(argv), stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, env=dict(os.environ, **env))
        self.started.append(process)
        return process

    def inner_mounts(self, pid):
        """The mount points below the root in the namespace of process PID."""
        with open(f'/proc/{pid}/mountinfo') as f:
            return debian_root.mounts_under(self.root, f.read())

    def running_sleep(self):
        """The sleep in the root, once it runs there, with the mounts in its namespace."""
        def found():
            for pid in processes_in(self.root):
                try:
                    with open(f'/proc/{pid}/comm') as f:
                        if f.read().strip() == 'sleep':
                            return pid
                except OSError:
                    pass
            return None
        return poll(found, 'sleep to run in the root')

    def test_the_command_runs_in_the_root_with_its_mounts_in_its_namespace_only(self):
        process = self.start('/bin/sh', '-c', 'test -r /proc/self/status && test -d /dev/shm '
                             '&& test -f /etc/resolv.conf && exec sleep 600')
        sleep = self.running_sleep()
        # Read through unshare, the parent of the namespace's first process: it is in the
        # namespace, outside the chroot.
        unshare = parent(parent(sleep))
        inner = poll(lambda: self.inner_mounts(unshare), 'the mounts in the namespace')
        for target in ('proc', 'sys', 'dev', 'dev/shm', 'etc/resolv.conf'):
            self.assertIn(os.path.join(self.root, target), inner)
        self.assertEqual(host_mounts_under(self.root), [], 'a mount in the host\'s namespace')
        process.kill()
        process.wait()

    def test_the_exit_status_of_the_command_inside(self):
        # clang-format off
        cases = [
            ('ends 0',          ['/bin/sh', '-c', 'exit 0'],          0),
            ('ends 7',          ['/bin/sh', '-c', 'exit 7'],          7),
            ('killed by a signal', ['/bin/sh', '-c', 'kill -9 $$'],   137),
            ('not in the root', ['/usr/bin/no-such-program'],         127),
        ]
        # clang-format on
        for name, argv, status in cases:
            with self.subTest(name):
                process = self.start(*argv)
                _, err = process.communicate(timeout=60)
                self.assertEqual(process.returncode, status, err)
                self.assertEqual(host_mounts_under(self.root), [])

    def test_its_output_is_copied_through_and_its_last_line_kept(self):
        process = self.start('/bin/sh', '-c', 'echo first; echo "ü last"; echo')
        out, err = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 0, err)
        self.assertEqual(out, 'first\nü last\n\n')
        self.assertIn('== last line: ü last\n', err)

    def test_the_step_has_a_network_of_its_own_with_the_loopback_up(self):
        # An abstract socket of the host's, as an X server's @/tmp/.X11-unix/X0 is: a step in the
        # root must neither see it nor be able to take its name.
        name = f'grelk-debian-root-test-{os.getpid()}'
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as host_socket:
            host_socket.bind('\0' + name)
            host_socket.listen()
            with open('/proc/net/unix') as f:
                self.assertIn('@' + name, f.read(), 'the host does not list its own socket')
            listing = 'while read -r line; do echo "$line"; done <'
            process = self.start('/bin/sh', '-c', f'{listing} /proc/net/unix; echo ---; '
                                 f'{listing} /proc/net/dev')
            out, err = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 0, err)
        sockets, devices = out.split('---\n')
        self.assertNotIn(name, sockets)
        self.assertEqual([line.split(':')[0] for line in devices.splitlines()[2:]], ['lo'])
        if not os.path.exists('/proc/net/if_inet6'):
            return  # no IPv6 here: the loopback's address shows nothing more
        process = self.start('/bin/sh', '-c', f'{listing} /proc/net/if_inet6')
        out, err = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 0, err)
        self.assertRegex(out, r'(?m)^0+1 .* lo$', 'the loopback is not up')

    def test_killed_it_leaves_no_mount_and_no_process(self):
        process = self.start('/bin/sleep', '600')
        sleep = self.running_sleep()
        process.send_signal(signal.SIGKILL)
        process.wait()
        poll(lambda: not os.path.exists(f'/proc/{sleep}'), 'the sleep in the root to die')
        # The namespace's first process goes last, once its network namespace is taken down.
        poll(lambda: not processes_in(self.root), 'every process in the root to end')
        self.assertEqual(host_mounts_under(self.root), [])
        # The root can be removed: nothing of the host's is mounted in it.
        shutil.rmtree(self.root)

    def test_an_interrupt_ends_it_naming_the_stage(self):
        # clang-format off
        cases = [
            (signal.SIGINT,  130, 'interrupted by SIGINT'),
            (signal.SIGTERM, 143, 'interrupted by SIGTERM'),
            (signal.SIGHUP,  129, 'interrupted by SIGHUP'),
        ]
        # clang-format on
        for signum, status, said in cases:
            with self.subTest(signal.Signals(signum).name):
                # The command inside is told, and stops what it started: here it says so.
                process = self.start('/bin/sh', '-c', STOPS_ON_SIGNALS)
                sleep = self.running_sleep()
                process.send_signal(signum)
                _, err = process.communicate(timeout=60)
                self.assertEqual(process.returncode, status, err)
                self.assertIn(f'told {signal.Signals(signum).name[3:]}', err)
                self.assertIn(f'{said} while running /bin/sh -c {STOPS_ON_SIGNALS} in the root',
                              err)
                self.assertFalse(os.path.exists(f'/proc/{sleep}'), 'the sleep still runs')
                self.assertEqual(processes_in(self.root), [])
                self.assertEqual(host_mounts_under(self.root), [])

    def test_a_second_command_waits_for_the_lock_and_gives_up(self):
        first = self.start('/bin/sleep', '600')
        self.running_sleep()
        second = self.start('/bin/sh', '-c', 'exit 0', GRELK_LOCK_SECONDS='1')
        _, err = second.communicate(timeout=60)
        self.assertEqual(second.returncode, 1, err)
        self.assertIn('waiting for the root', err)
        self.assertIn(f'pid {first.pid}', err)
        self.assertIn('gave up after 1 s', err)
        first.kill()
        first.wait()
        third = self.start('/bin/sh', '-c', 'exit 0', GRELK_LOCK_SECONDS='1')
        _, err = third.communicate(timeout=60)
        self.assertEqual(third.returncode, 0, err)


if __name__ == '__main__':
    unittest.main()
