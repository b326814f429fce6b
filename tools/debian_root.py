#!/usr/bin/env python3
"""A Debian root of another release beside this machine's, made once from Debian's archive with
mmdebstrap, and the project's commands run in a clean checkout of a commit inside it
(scripts/debian13.sh).

  debian_root.py prove ROOT --source REPO [--release 13] [TEST-ARGUMENT...]
      makes ROOT once, brings REPO's HEAD into ROOT/grelk, and runs the test command there, then
      the run command headless, and holds its screenshot to docs/grelk.png (tools/screenshot.py)
  debian_root.py enter ROOT [--release 13] -- COMMAND...
      runs COMMAND in ROOT (in /grelk if it exists), making ROOT first if need be
  debian_root.py remove ROOT
      removes ROOT

Everything that runs in the root runs in a private mount namespace and a PID namespace of its
own (unshare --mount --propagation private --pid --fork --kill-child): the mounts it needs (proc,
sys, dev, a tmpfs on /dev/shm for Wine, the host's resolv.conf) are made in that namespace only,
never in the host's, and they and every process in the root go when its first process ends. That
process dies with this one (setpriv --pdeathsig KILL), so even a kill -9 of this command leaves no
mount and no process behind. INT, TERM and HUP go on to the command inside, which stops what it
started; this command then ends with 130, 143 or 129, naming what it was doing. One command at a
time uses a root (flock on ROOT.lock); a second one waits, and gives up after GRELK_LOCK_SECONDS.
"""

import argparse
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import time

TOOLS = os.path.dirname(os.path.abspath(__file__))
CODENAMES = {'12': 'bookworm', '13': 'trixie'}
# Where the checkout goes inside the root.
CHECKOUT = 'grelk'
# Written last when the root is made: a root without it is made anew.
READY = '.grelk-root-ready'
# The environment of a command inside the root: none of the caller's, but its terminal's type.
INSIDE_PATH = '/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin'
SIGNALS = {signal.SIGINT: 130, signal.SIGTERM: 143, signal.SIGHUP: 129}


def say(text):
    print(f'== {text}', file=sys.stderr, flush=True)


class Failed(Exception):
    """A step that failed; the message says which and why."""


# The mirror --------------------------------------------------------------------------------------

def parse_sources(text):
    """[(uri, [suites])] of an APT sources file, in either format: one-line ("deb URI SUITE
    COMPONENT...") or deb822 (stanzas of Types, URIs, Suites)."""
    found = []
    if any(line.split(':', 1)[0].strip().lower() == 'types' for line in text.splitlines()):
        for stanza in text.split('\n\n'):
            fields = {}
            for line in stanza.splitlines():
                if line.startswith('#') or ':' not in line or line[:1].isspace():
                    continue
                name, value = line.split(':', 1)
                fields[name.strip().lower()] = value.split()
            if 'deb' in fields.get('types', []) and fields.get('enabled', ['yes']) != ['no']:
                for uri in fields.get('uris', []):
                    found.append((uri, fields.get('suites', [])))
        return found
    for line in text.splitlines():
        words = re.sub(r'\[[^]]*\]', ' ', line.split('#', 1)[0]).split()  # [arch=amd64 ...]
        if words[:1] != ['deb']:
            continue
        words = words[1:]
        if len(words) >= 2:
            found.append((words[0], [words[1]]))
    return found


def choose_mirrors(sources, host_codename):
    """(archive URI, security URI) that the host uses for its own release: the URIs whose suites
    are HOST_CODENAME and HOST_CODENAME-security; Debian's own where the host names none."""
    archive = security = None
    for uri, suites in sources:
        if archive is None and host_codename in suites:
            archive = uri
        if security is None and f'{host_codename}-security' in suites:
            security = uri
    return (archive or 'http://deb.debian.org/debian',
            security or 'http://deb.debian.org/debian-security')


def host_mirrors():
    texts = []
    for path in ['/etc/apt/sources.list'] + sorted(
            os.path.join('/etc/apt/sources.list.d', f)
            for f in (os.listdir('/etc/apt/sources.list.d')
                      if os.path.isdir('/etc/apt/sources.list.d') else [])):
        if path.endswith(('.list', '.sources')) or path == '/etc/apt/sources.list':
            try:
                with open(path) as f:
                    texts.append(f.read())
            except OSError:
                pass
    sources = [s for text in texts for s in parse_sources(text)]
    return choose_mirrors(sources, os_release().get('VERSION_CODENAME', 'bookworm'))


def os_release(text=None):
    if text is None:
        with open('/etc/os-release') as f:
            text = f.read()
    fields = {}
    for line in text.splitlines():
        if '=' in line:
            name, value = line.split('=', 1)
            fields[name] = value.strip().strip('"')
    return fields


def mmdebstrap_command(target, release, archive, security):
    codename = CODENAMES[release]
    return ['mmdebstrap', '--variant=minbase', '--mode=root', '--quiet', codename, target,
            f'deb {archive} {codename} main', f'deb {archive} {codename}-updates main',
            f'deb {security} {codename}-security main']


# Mounts ------------------------------------------------------------------------------------------

def _unescape_mount(field):
    """A path of /proc/self/mountinfo, whose spaces and the like are written as \\040."""
    out, i = [], 0
    while i < len(field):
        if field[i] == '\\' and field[i + 1:i + 4].isdigit():
            out.append(chr(int(field[i + 1:i + 4], 8)))
            i += 4
        else:
            out.append(field[i])
            i += 1
    return ''.join(out)


def mounts_under(path, mountinfo=None):
    """The mount points at or below PATH in this mount namespace (/proc/self/mountinfo)."""
    if mountinfo is None:
        with open('/proc/self/mountinfo') as f:
            mountinfo = f.read()
    path = os.path.realpath(path).rstrip('/') or '/'
    found = []
    for line in mountinfo.splitlines():
        fields = line.split()
        if len(fields) < 5:
            continue
        point = _unescape_mount(fields[4])
        if point == path or point.startswith(path + '/'):
            found.append(point)
    return found


def remove_tree(path):
    """Removes PATH, which must have nothing mounted at or below it: a bound /dev there would be
    the host's own."""
    mounted = mounts_under(path)
    if mounted:
        raise Failed(f'{path} has mounts below it ({", ".join(mounted)}): nothing was removed')
    if os.path.lexists(path):
        shutil.rmtree(path)


# The namespace ---------------------------------------------------------------------------------

def namespace_command(argv):
    """ARGV run as the first process of a private mount namespace and a PID namespace, dying with
    the process that starts it."""
    return ['setpriv', '--pdeathsig', 'KILL', '--', 'unshare', '--mount', '--propagation',
            'private', '--pid', '--fork', '--kill-child', '--'] + list(argv)


# (what, source, target in the root, mount arguments); source None: the filesystem type's own.
ROOT_MOUNTS = [
    ('proc', None, 'proc', ['-t', 'proc', 'proc']),
    ('sys', '/sys', 'sys', ['--rbind']),
    ('dev', '/dev', 'dev', ['--rbind']),
    ('/dev/shm, which Wine needs', None, 'dev/shm', ['-t', 'tmpfs', '-o', 'mode=1777', 'tmpfs']),
    ('resolv.conf', '/etc/resolv.conf', 'etc/resolv.conf', ['--bind']),
]


def mount_root(root, mount=None):
    """Inside the namespace: the mounts a command in ROOT needs. The bound trees are made slaves,
    so that nothing done below them reaches the host's."""
    mount = mount or (lambda args: subprocess.run(['mount'] + args, check=True))
    # The root bound onto itself first, so that / is a mount point in it: a private mount
    # namespace made in there (the tests of this tool, run in the root) needs one.
    mount(['--bind', root, root])
    for _, source, target, args in ROOT_MOUNTS:
        where = os.path.join(root, target)
        if target == 'etc/resolv.conf':
            if os.path.islink(where) or not os.path.exists(where):
                if os.path.lexists(where):
                    os.unlink(where)
                open(where, 'w').close()
        mount(args + ([source] if source else []) + [where])
        if '--rbind' in args:
            mount(['--make-rslave', where])


def inside(root, argv, env):
    """The first process of the namespace: mounts, then ARGV in ROOT as a session of its own,
    with INT, TERM and HUP passed on to it; returns its exit status (128 + the signal if a signal
    ended it). Every other process in the namespace dies when this one returns."""
    mount_root(root)
    os.chroot(root)
    os.chdir(f'/{CHECKOUT}' if os.path.isdir(f'/{CHECKOUT}') else '/')
    child = os.fork()
    if child == 0:
        os.setsid()
        try:
            os.execvpe(argv[0], argv, env)
        except OSError as error:
            print(f'cannot run {argv[0]} in the root: {error}', file=sys.stderr)
            os._exit(127)

    def forward(signum, _frame):
        try:
            os.killpg(child, signum)
        except ProcessLookupError:
            pass

    for signum in SIGNALS:
        signal.signal(signum, forward)
    while True:  # the first process of a PID namespace reaps every orphan in it
        pid, status = os.wait()
        if pid == child:
            return os.waitstatus_to_exitcode(status) % 256 if not os.WIFSIGNALED(status) \
                else 128 + os.WTERMSIG(status)


def inside_environment(extra=None):
    env = {'PATH': INSIDE_PATH, 'HOME': '/root', 'TERM': os.environ.get('TERM', 'dumb')}
    for name in ('GRELK_LOCK_SECONDS', 'GRELK_FUZZ_SECONDS'):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(extra or {})
    return env


# The command -----------------------------------------------------------------------------------

class Command:
    """The stages of a command, its lock on the root, the one namespace it runs at a time, and
    the interrupts."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.stage_name = None
        self.process = None
        self.interrupted = None
        for signum in SIGNALS:
            signal.signal(signum, self._interrupt)

    def stage(self, what):
        self.stage_name = what
        say(what)

    def _interrupt(self, signum, _frame):
        if self.interrupted is None:
            self.interrupted = signum
        if self.process is not None and self.process.poll() is None:
            # unshare blocks INT and TERM: the signal goes to the namespace's first process.
            for child in children(self.process.pid):
                try:
                    os.kill(child, signum)
                except ProcessLookupError:
                    pass
            return
        raise KeyboardInterrupt

    def lock(self, seconds):
        os.makedirs(os.path.dirname(self.root), exist_ok=True)
        self.lock_file = open(self.root + '.lock', 'a+')
        try:
            fcntl.flock(self.lock_file, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            self.lock_file.seek(0)
            holder = self.lock_file.readline().strip() or 'unknown'
            say(f'waiting for the root {self.root}: another command holds it ({holder}); '
                f'waiting up to {seconds} s')
            deadline = time.monotonic() + seconds
            while True:
                try:
                    fcntl.flock(self.lock_file, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    break
                except BlockingIOError:
                    if time.monotonic() >= deadline:
                        raise Failed(f'gave up after {seconds} s: the root {self.root} is still '
                                     f'in use ({holder}); GRELK_LOCK_SECONDS sets how long to '
                                     'wait')
                    time.sleep(0.2)
            say(f'the root {self.root} is free now')
        self.lock_file.truncate(0)
        self.lock_file.write(f'pid {os.getpid()}, {os.path.basename(sys.argv[0])}, since '
                             f'{time.strftime("%F %T")}\n')
        self.lock_file.flush()

    def run(self, argv, **kwargs):
        """Runs ARGV as a session of its own (a Ctrl+C at the terminal reaches this command alone,
        which passes it on); returns its exit status, or raises KeyboardInterrupt once it ended
        if an interrupt came meanwhile."""
        if self.interrupted is not None:
            raise KeyboardInterrupt
        self.process = subprocess.Popen(argv, start_new_session=True, **kwargs)
        return self.process

    def finish(self, process, grace=30.0):
        """Waits for PROCESS; after an interrupt, gives what it started GRACE seconds to stop, then
        kills it (and with it the namespace)."""
        while True:
            try:
                status = process.wait(timeout=0.2)
                break
            except subprocess.TimeoutExpired:
                if self.interrupted is not None:
                    try:
                        status = process.wait(timeout=grace)
                    except subprocess.TimeoutExpired:
                        process.kill()
                        status = process.wait()
                    break
        self.process = None
        if self.interrupted is not None:
            raise KeyboardInterrupt
        return status

    def make_root(self, release):
        if os.path.exists(os.path.join(self.root, READY)):
            return
        making = self.root + '.making'
        remove_tree(making)  # what a command that was killed while making it left
        remove_tree(self.root)
        archive, security = host_mirrors()
        self.stage(f'making the Debian {release} root {self.root} from {archive} '
                   '(about 2 minutes, once)')
        started = time.monotonic()
        process = self.run(namespace_command(mmdebstrap_command(making, release, archive,
                                                                security)))
        status = self.finish(process)
        if status != 0:
            raise Failed(f'mmdebstrap ended with exit status {status}: the root was not made')
        with open(os.path.join(making, READY), 'w') as f:
            f.write(f'Debian {release} from {archive}, made {time.strftime("%F %T")}\n')
        os.rename(making, self.root)
        say(f'the root is made in {time.monotonic() - started:.0f} s: {size_text(self.root)}')

    def checkout(self, source):
        """A clean checkout of SOURCE's HEAD in ROOT/grelk: its tracked files as committed, and
        nothing untracked but the build folder, which later runs reuse."""
        git = ['git', '-c', 'advice.detachedHead=false']
        head = subprocess.run(git + ['-C', source, 'rev-parse', 'HEAD'], check=True,
                              capture_output=True, text=True).stdout.strip()
        self.stage(f'bringing the commit {head[:12]} into the root')
        target = os.path.join(self.root, CHECKOUT)
        if not os.path.isdir(os.path.join(target, '.git')):
            remove_tree(target)
            subprocess.run(git + ['init', '-q', target], check=True)
        steps = [['fetch', '-q', '--no-tags', source, head], ['checkout', '-q', '--force',
                                                               '--detach', head],
                 ['clean', '-q', '-ffdx', '-e', '/build/']]
        for step in steps:
            subprocess.run(git + ['-C', target] + step, check=True)
        dirty = subprocess.run(git + ['-C', source, 'status', '--porcelain',
                                      '--untracked-files=no'],
                               capture_output=True, text=True).stdout
        if dirty:
            say('uncommitted changes in the source are not part of this run')
        return head

    def enter(self, release, argv, env=None, **kwargs):
        inner = [sys.executable, '-B', os.path.abspath(__file__), '_inside', self.root, '--'] \
            + list(argv)
        process = self.run(namespace_command(inner), env=dict(os.environ, **(env or {}),
                                                              GRELK_INSIDE_ENV=','.join(
                                                                  sorted((env or {}).keys()))),
                           **kwargs)
        return process


def children(pid):
    try:
        with open(f'/proc/{pid}/task/{pid}/children') as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def size_text(path):
    out = subprocess.run(['du', '-sh', '--one-file-system', path], capture_output=True,
                         text=True).stdout.split()
    return out[0] if out else '?'


def closing_line(process, echo=sys.stdout):
    """Copies PROCESS's output through, line by line; returns its last line."""
    last = ''
    for line in process.stdout:
        echo.write(line)
        echo.flush()
        if line.strip():
            last = line.rstrip('\n')
    return last


def prove(command, release, source, test_arguments):
    command.make_root(release)
    command.checkout(source)
    results = []
    command.stage(f'the test command in the Debian {release} root')
    process = command.enter(release, ['scripts/test.sh'] + test_arguments,
                            stdout=subprocess.PIPE, text=True)
    tests = closing_line(process)
    test_status = command.finish(process)
    results.append(f'Debian {release}: {tests or "no closing line"} '
                   f'(exit status {test_status})')
    command.stage(f'the run command in the Debian {release} root, headless')
    process = command.enter(release, ['env', '-u', 'DISPLAY', 'scripts/run.sh'],
                            stdout=subprocess.PIPE, text=True)
    shot = closing_line(process)
    run_status = command.finish(process)
    compare_status = 1
    if run_status == 0:
        command.stage('holding the screenshot to docs/grelk.png')
        compare_status = command.finish(command.enter(
            release, ['python3', '-B', 'tools/screenshot.py', 'compare', shot, 'docs/grelk.png']))
    results.append(f'Debian {release}: the run command ended with exit status {run_status}'
                   + (', the screenshot ' + ('matches' if compare_status == 0 else 'DIFFERS')
                      if run_status == 0 else ''))
    for line in results:
        say(line)
    print(tests or 'tests: 0 passed, 1 failed')
    return 0 if test_status == 0 and run_status == 0 and compare_status == 0 else 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    p = sub.add_parser('prove')
    p.add_argument('root')
    p.add_argument('--source', required=True)
    p.add_argument('--release', default='13', choices=sorted(CODENAMES))
    e = sub.add_parser('enter')
    e.add_argument('root')
    e.add_argument('--release', default='13', choices=sorted(CODENAMES))
    sub.add_parser('remove').add_argument('root')
    sub.add_parser('_inside').add_argument('root')
    # What follows the first "--" goes to the command inside as it is.
    after = argv.index('--') if '--' in argv else len(argv)
    args = parser.parse_args(argv[:after])
    args.argv = args.test_arguments = argv[after + 1:]

    if args.command == '_inside':
        names = [n for n in os.environ.get('GRELK_INSIDE_ENV', '').split(',') if n]
        env = inside_environment({n: os.environ[n] for n in names})
        return inside(args.root, args.argv, env)

    if os.geteuid() != 0:
        say('making and entering a Debian root needs root (mounts, chroot): run this as root')
        return 1
    command = Command(args.root)
    seconds = int(os.environ.get('GRELK_LOCK_SECONDS', '900'))
    try:
        command.lock(seconds)
        if args.command == 'remove':
            command.stage(f'removing the root {command.root}')
            remove_tree(command.root + '.making')
            remove_tree(command.root)
            return 0
        if args.command == 'enter':
            command.make_root(args.release)
            command.stage(f'running {" ".join(args.argv)} in the root')
            return command.finish(command.enter(args.release, args.argv))
        return prove(command, args.release, os.path.realpath(args.source),
                     args.test_arguments)
    except KeyboardInterrupt:
        name = signal.Signals(command.interrupted or signal.SIGINT).name
        where = f' while {command.stage_name}' if command.stage_name else ''
        say(f'interrupted by {name}{where}; everything this command started is stopped')
        return SIGNALS.get(command.interrupted or signal.SIGINT, 130)
    except (Failed, subprocess.CalledProcessError, OSError) as error:
        say(str(error))
        return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
