"""The Debian packages the commands need, one list per purpose, for each Debian release the
project builds on; each command installs the lists of what it does, and nothing else. The
release is the one /etc/os-release names; another one stops the command before anything is
installed. While another package manager holds its lock (unattended upgrades after boot), the
command says who and waits for it, up to the bound 'lock' (GRELK_LOCK_SECONDS).
"""
import math
import os
import subprocess
import time

from .locks import lock_holder
from .paths import ROOT  # noqa: F401 (puts tools/ on the path)
from .session import Failed, say

import debian_root  # noqa: E402 (os-release read once, as the Debian root reads it)

# clang-format off
COMMON = {
    # The Windows build: the compiler and windres, and CMake with Ninja. The build's configuration
    # takes in the test suites' targets, and with them GoogleTest's sources.
    'build': ['g++-mingw-w64-x86-64-posix', 'cmake', 'ninja-build', 'googletest'],
    # Running a program under Wine in the project's own prefix: Tahoma and Marlett come from
    # fonts-wine.
    'wine': ['wine64', 'fonts-wine'],
    # A private X server, and what the run command does on it: xdpyinfo (x11-utils) asks whether a
    # display answers and gives its resolution, xrdb (x11-xserver-utils) the desktop's Xft.dpi,
    # xdotool finds Grelk's window and ImageMagick's import takes the screenshot.
    'display': ['xvfb', 'x11-utils', 'x11-xserver-utils', 'xdotool', 'imagemagick'],
    # The tests under Wine, on top of the run command's: the resources read with wrestool
    # (icoutils), the formatting check's file list (git ls-files), the window managers of the
    # window-manager test with wmctrl, the release test (git, zip, unzip), and gnuplot with NumPy
    # for the benchmarks' own check of their series files (gnuplot_data_files).
    'test': ['icoutils', 'git', 'openbox', 'metacity', 'icewm', 'fluxbox', 'wmctrl', 'zip', 'unzip', 'gnuplot-nox',
             'python3-numpy'],
    # The plotting maths built natively with sanitizers, and its fuzzer; the sanitizers' runtime
    # comes with the release's clang.
    'native': ['g++', 'clang', 'cmake', 'ninja-build', 'googletest'],
    # The benchmarks' peers: matplotlib, gnuplot (its series files read back with numpy), and
    # Cairo built natively.
    'bench': ['python3-matplotlib', 'python3-numpy', 'gnuplot-nox', 'libcairo2-dev', 'pkg-config', 'g++'],
    # The release on top of the build: the resources' check (icoutils), the zip, and git for the
    # commit it is made from; unzip for scripts/check_release.sh, which compares two zips.
    'release': ['icoutils', 'zip', 'unzip', 'git'],
    # A Debian 13 root made from Debian's archive (scripts/debian13.sh), and git for the commit
    # brought into it.
    'debian13': ['mmdebstrap', 'git'],
}
# The purposes each command installs. scripts/debian13.sh installs those of the test and run
# commands in its root first, while the root has the network, and runs them without it.
COMMANDS = {
    'run': ('build', 'wine', 'display'),
    'test': ('build', 'wine', 'display', 'test', 'native'),
    'bench': ('build', 'wine', 'display', 'bench'),
    'soak': ('build', 'wine', 'display'),
    'fuzz': ('native',),
    'release': ('build', 'release'),
    'debian13': ('debian13',),
}
# What differs between releases: the sanitizers' runtime follows each release's clang; the format
# check runs on Debian 12 only, with its clang-format 14 (tests/host/check_format.sh says why), so
# Debian 13 does without the formatter.
RELEASES = {
    'bookworm': {'name': 'Debian 12 (bookworm)', 'native': ['libclang-rt-14-dev'], 'test': ['clang-format']},
    'trixie':   {'name': 'Debian 13 (trixie)',   'native': ['libclang-rt-19-dev']},
}
# The packages whose files make the release's bytes: the compiler and C++ runtime, the MinGW-w64
# runtime and headers, the linker and windres, and zip. README.txt names their versions.
RELEASE_TOOLCHAIN = ['g++-mingw-w64-x86-64-posix', 'gcc-mingw-w64-x86-64-posix', 'mingw-w64-x86-64-dev',
                     'binutils-mingw-w64-x86-64', 'zip']
# clang-format on


def os_release(path='/etc/os-release'):
    """(ID, VERSION_CODENAME) of the machine."""
    values = debian_root.os_release(path=path)
    return values.get('ID', ''), values.get('VERSION_CODENAME', '')


def release_name(path='/etc/os-release'):
    """The machine's release as people read it ("Debian GNU/Linux 12 (bookworm)": PRETTY_NAME)."""
    values = debian_root.os_release(path=path)
    return values.get('PRETTY_NAME') or ' '.join(os_release(path)).strip() or 'an unknown system'


def lists(*purposes, release=None):
    """The packages of `purposes` for the machine's release; raises Failed naming the supported
    releases on another one."""
    distribution, codename = release or os_release()
    if distribution != 'debian' or codename not in RELEASES:
        supported = ', '.join(r['name'] for r in RELEASES.values())
        say(f'this machine runs {distribution or "an unknown system"} {codename}'.rstrip()
            + f'; the commands know the packages of {supported} only')
        raise Failed(1)
    wanted = []
    for purpose in purposes:
        for package in COMMON[purpose] + RELEASES[codename].get(purpose, []):
            if package not in wanted:
                wanted.append(package)
    return wanted


# The package manager's locks, fcntl write locks as apt takes them: dpkg's, which apt-get install
# waits for itself (DPkg::Lock::Timeout), and the package lists', which apt-get update does not
# wait for (apt 2.6 ends at once with exit status 100 while another process holds it): the command
# waits for that one. Tests put lock files and an apt-get of their own here.
DPKG_LOCKS = ['/var/lib/dpkg/lock-frontend', '/var/lib/dpkg/lock']
LISTS_LOCK = '/var/lib/apt/lists/lock'
APT_GET = 'apt-get'


def manager_holder(paths):
    """The process that holds one of the locks `paths`, as its name and PID ("apt-get (pid 1234)");
    None if no other process holds any."""
    for path in paths:
        pid = lock_holder(path)
        if pid is not None:
            try:
                with open(f'/proc/{pid}/comm', encoding='utf-8', errors='replace') as f:
                    return f'{f.read().strip()} (pid {pid})'
            except OSError:
                return f'pid {pid}'
    return None


class AptGet:
    """apt-get's steps for one install, all within the bound for another package manager's lock
    (GRELK_LOCK_SECONDS, else the bound 'lock'), which applies from the first step on."""

    def __init__(self, session, sudo):
        self.session = session
        self.sudo = sudo
        self.seconds = session.lock_seconds
        self.deadline = time.monotonic() + self.seconds
        self.said = False

    def left(self):
        return max(0, math.ceil(self.deadline - time.monotonic()))

    def step(self, words, what, locks, waits_here=False, **kwargs):
        """Runs apt-get WORDS, which needs `locks`. While another process holds a lock of the
        package manager's, says once that it waits and for whom; apt-get waits for dpkg's locks
        itself, the command for those it does not (`waits_here`). A lock still held at the end of
        the bound ends the command naming its holder."""
        while True:
            held = manager_holder(DPKG_LOCKS + [LISTS_LOCK])
            if held and not self.said:
                self.session.say(f'waiting for the package manager: {held} holds its lock; '
                                 f'waiting up to {self.left()} s')
                self.said = True
            while waits_here and manager_holder(locks) and time.monotonic() < self.deadline:
                time.sleep(0.2)
            argv = self.sudo + [APT_GET, '-o', f'DPkg::Lock::Timeout={self.left()}'] + words
            with open(self.session.tmp_file('apt-get.log'), 'w+', encoding='utf-8', errors='replace') as log:
                status = self.session.call(argv, stdout=log, stderr=log, **kwargs)
                log.seek(0)
                output = log.read()
            if status == 0:
                return
            held = manager_holder(locks)
            if held is None:
                self.session.step_failed(what, argv, status, output, '/var/lib/dpkg')
            if time.monotonic() >= self.deadline:
                self.session.fail(f"gave up after {self.seconds} s: the package manager's lock is still held by "
                                  f'{held}', 'Run the command again once it has ended; GRELK_LOCK_SECONDS sets how '
                                  'long to wait.')
            # Taken by another process between the wait and apt-get: wait again.


def installed(package):
    result = subprocess.run(['dpkg-query', '-W', '-f=${Status}', package], capture_output=True, text=True)
    return result.returncode == 0 and 'ok installed' in result.stdout


def need(session, *purposes):
    """Installs the packages of `purposes` that are missing; nothing once they are all there."""
    missing = [p for p in lists(*purposes) if not installed(p)]
    if not missing:
        return
    sudo = []
    if os.getuid() != 0:
        if not any(os.access(os.path.join(d, 'sudo'), os.X_OK) for d in session.env.get('PATH', '').split(':')):
            session.fail(f'missing Debian packages: {" ".join(missing)}',
                         f'run as root: apt-get update && apt-get install --no-install-recommends {" ".join(missing)}',
                         '(or run this command as root, or where sudo is installed)')
        sudo = ['sudo']
    session.stage(f'installing {" ".join(missing)}')
    apt_get = AptGet(session, sudo)
    apt_get.step(['update', '-qq'], 'updating the package lists', [LISTS_LOCK], waits_here=True)
    env = dict(session.env, DEBIAN_FRONTEND='noninteractive')
    apt_get.step(['install', '-y', '-qq', '--no-install-recommends'] + missing, 'installing the packages',
                 DPKG_LOCKS, env=env)
