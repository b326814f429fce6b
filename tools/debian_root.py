#!/usr/bin/env python3
"""A Debian root of another release beside this machine's, made from Debian's archive with
mmdebstrap, and commands run in it in a namespace of their own: what scripts/debian13.sh
(scripts/grelkcmd/commands/debian13.py) builds on.

Everything that runs in the root runs in a private mount namespace and a PID namespace of its
own (unshare --mount --propagation private --pid --fork --kill-child): the mounts it needs (proc,
sys, dev, a tmpfs on /dev/shm for Wine, the host's resolv.conf) are made in that namespace only,
never in the host's, and they and every process in the root go when its first process ends. That
process dies with the one that starts it (setpriv --pdeathsig KILL), so even a kill -9 leaves no
mount and no process behind. INT, TERM and HUP that reach the first process go on to the command
inside, which stops what it started.

    debian_root.py _inside ROOT [--offline] -- COMMAND...
        the namespace's first process (inside_command() makes its command line): the mounts,
        (--offline: in a network namespace of its own) the loopback brought up, the chroot, and
        COMMAND as a session of its own, whose exit status it ends with
"""

import fcntl
import os
import re
import signal
import socket
import struct
import subprocess
import sys

CODENAMES = {'12': 'bookworm', '13': 'trixie'}
# Where the checkout goes inside the root.
CHECKOUT = 'grelk'
# Written last when the root is made: a root without it is made anew.
READY = '.grelk-root-ready'
# The environment of a command inside the root: none of the caller's, but its terminal's type.
INSIDE_PATH = '/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin'
# Passed on to the command inside.
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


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


def os_release(text=None, path='/etc/os-release'):
    """The fields of os-release(5): of `text`, else of the file at `path` ({} if there is none)."""
    if text is None:
        try:
            with open(path, encoding='utf-8') as f:
                text = f.read()
        except OSError:
            text = ''
    fields = {}
    for line in text.splitlines():
        if '=' in line:
            name, value = line.split('=', 1)
            fields[name.strip()] = value.strip().strip('"\'')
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


# The namespace ---------------------------------------------------------------------------------

def namespace_command(argv, network=True):
    """ARGV run as the first process of a private mount namespace and a PID namespace, dying with
    the process that starts it; without NETWORK, in a network namespace of its own too (only a
    loopback, which inside() brings up)."""
    return ['setpriv', '--pdeathsig', 'KILL', '--', 'unshare', '--mount', '--propagation',
            'private', '--pid', '--fork', '--kill-child'] + ([] if network else ['--net']) + \
        ['--'] + list(argv)


def namespace_refused():
    """Why no private mount namespace can be made here, or None if one can. In a plain chroot (as
    pbuilder and schroot enter one) / is no mount point, and unshare then cannot make the mounts
    private: "cannot change root filesystem propagation"."""
    probe = subprocess.run(namespace_command(['true']), capture_output=True, text=True)
    return None if probe.returncode == 0 else probe.stderr.strip() or f'unshare ended with {probe.returncode}'


def loopback_up():
    """Brings up the loopback of this network namespace (SIOCGIFFLAGS, SIOCSIFFLAGS), as ip link
    set lo up does; a root made with --variant=minbase has no ip."""
    flags_get, flags_set, up = 0x8913, 0x8914, 0x1
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        request = struct.pack('16sh', b'lo', 0)
        flags = struct.unpack('16sh', fcntl.ioctl(sock, flags_get, request))[1]
        fcntl.ioctl(sock, flags_set, struct.pack('16sh', b'lo', flags | up))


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


def inside(root, argv, env, offline=False):
    """The first process of the namespace: mounts (and, OFFLINE, the loopback brought up), then
    ARGV in ROOT as a session of its own, with INT, TERM and HUP passed on to it; returns its exit
    status (128 + the signal if a signal ended it). Every other process in the namespace dies when
    this one returns."""
    mount_root(root)
    if offline:
        loopback_up()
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


# Sizes -----------------------------------------------------------------------------------------

def size_text(path):
    out = subprocess.run(['du', '-sh', '--one-file-system', path], capture_output=True,
                         text=True).stdout.split()
    return out[0] if out else '?'


def children(pid):
    """The PIDs of PID's children."""
    try:
        with open(f'/proc/{pid}/task/{pid}/children') as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def inside_command(root, argv, env=None, network=True):
    """The command line that runs ARGV in ROOT (in /grelk if it exists) in a namespace of its own,
    with the environment of inside_environment() and the values of ENV; and the environment to
    start it with. Without NETWORK, ARGV gets a network namespace of its own with a loopback only:
    what listens there (an X server's abstract socket) cannot clash with the host's."""
    env = env or {}
    inner = [sys.executable, '-B', os.path.abspath(__file__), '_inside', root] + \
        ([] if network else ['--offline']) + ['--'] + list(argv)
    return namespace_command(inner, network), dict(os.environ, **env,
                                          GRELK_INSIDE_ENV=','.join(sorted(env)))


def main(argv):
    """debian_root.py _inside ROOT [--offline] -- COMMAND...: the first process of the namespace
    that inside_command() makes."""
    after = argv.index('--') if '--' in argv else len(argv)
    offline = argv[2:after] == ['--offline']
    if argv[:1] != ['_inside'] or after != 2 + offline or after + 1 >= len(argv):
        print('usage: debian_root.py _inside ROOT [--offline] -- COMMAND... (started by '
              'inside_command())', file=sys.stderr)
        return 2
    names = [n for n in os.environ.get('GRELK_INSIDE_ENV', '').split(',') if n]
    env = inside_environment({n: os.environ[n] for n in names})
    return inside(argv[1], argv[after + 1:], env, offline)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
