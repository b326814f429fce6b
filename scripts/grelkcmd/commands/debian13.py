"""scripts/debian13.sh: proves the committed HEAD on Debian 13 with Wine 10 from this machine. Makes
a Debian 13 root once (mmdebstrap from the mirror APT uses here) in debian13/root in the build
folder, brings a clean checkout of HEAD into it, runs the test command there, then the run command
headless, and holds its screenshot to docs/grelk.png (tools/screenshot.py). Ends with the closing
line of the test command in the root.

Each step in the root runs through tools/debian_root.py in a private mount namespace and a PID
namespace of its own, started as every program is (session.spawn, through the guard): nothing is
ever mounted in the host's namespace, and when the command ends however it ends (kill -9 included)
the namespace's first process dies, and with it every process in the root and its mounts. An
interrupt is passed on to the command inside, which stops what it started and says so; this
command then ends with 130, 143 or 129 naming its own stage. One command at a time uses a root (its
lock, locks.py).
"""
import os
import subprocess
import sys

from . import run, test
from .. import packages
from ..paths import ROOT, Paths
from ..session import Interrupted
from ..options import Command, ctest_filters, flag

import debian_root  # noqa: E402 (tools/, on the path since paths.py)

RELEASE = '13'
CODENAME = debian_root.CODENAMES[RELEASE]
# How long the command inside gets to stop what it started once it is told to.
STOP_SECONDS = 30.0


def root_folder(paths):
    return os.path.join(paths.build, 'debian13', 'root')


def hold(session, root):
    """The root's lock: one command at a time makes it, enters it or removes it."""
    return session.lock(root + '.lock', f'the root {root}')


def in_namespace(session, root, argv, env=None, network=False):
    """Runs ARGV in ROOT's namespace (debian_root.inside_command) to its end, its standard output
    copied through line by line; (its exit status, its last line of output that is not empty).
    Without NETWORK in a network namespace of its own: an Xvfb started there picks its display
    among its own namespace's abstract X sockets, never one of the host's X servers'."""
    command, environment = debian_root.inside_command(root, argv, env, network)
    return finish(session.spawn(command, env=environment, stdout=subprocess.PIPE))


def finish(child):
    """(exit status, last line of output) of a step started through the guard. An interrupt
    meanwhile is passed on as it came to the command inside, through the namespace's first
    process (unshare, between the guard and it, blocks INT and TERM), and the command gets
    STOP_SECONDS to stop what it started and say so before the session stops what is left."""
    last = ''
    try:
        if child.popen.stdout:
            for line in child.popen.stdout:
                sys.stdout.buffer.write(line)
                sys.stdout.flush()
                if line.strip():
                    last = line.decode('utf-8', 'replace').rstrip('\n')
        return child.wait(), last
    except Interrupted as interrupt:
        for unshare in debian_root.children(child.pid):
            for first in debian_root.children(unshare):
                try:
                    os.kill(first, interrupt.signum)
                except ProcessLookupError:
                    pass
        child.wait(STOP_SECONDS)
        raise


def remove(session, path):
    """Removes PATH (some GB: a step that an interrupt stops), which must have nothing mounted at
    or below it: a bound /dev there would be the host's own."""
    mounted = debian_root.mounts_under(path)
    if mounted:
        session.fail(f'{path} has mounts below it ({", ".join(mounted)}): nothing was removed')
    session.step(['rm', '-rf', '--one-file-system', path], f'removing {path}')


def make_root(session, root):
    """Makes ROOT once: in ROOT.making, renamed when mmdebstrap has ended well and the ready mark is
    written, so that a root whose making was cut short is made anew."""
    if os.path.exists(os.path.join(root, debian_root.READY)):
        return
    making = root + '.making'
    for left in (making, root):
        remove(session, left)
    archive, security = debian_root.host_mirrors()
    session.stage(f'making the Debian {RELEASE} root {root} from {archive} (about 2 minutes, once)')
    command = debian_root.mmdebstrap_command(making, RELEASE, archive, security)
    status, _ = finish(session.spawn(debian_root.namespace_command(command)))  # with the network
    if status != 0:
        session.fail(f'mmdebstrap ended with exit status {status}: the root was not made')
    with open(os.path.join(making, debian_root.READY), 'w') as f:
        f.write(f'Debian {RELEASE} from {archive}\n')
    os.rename(making, root)
    session.say(f'the root is made: {debian_root.size_text(root)} in {root}')


def bring_checkout(session, root):
    """A clean checkout of the checkout's HEAD in ROOT/grelk: its tracked files as committed, and
    nothing untracked but the build folder, which later runs reuse."""
    git = ['git', '-c', 'advice.detachedHead=false']
    head = session.step(git + ['-C', ROOT, 'rev-parse', 'HEAD'], 'reading the commit').strip()
    session.stage(f'bringing the commit {head[:12]} into the root')
    target = os.path.join(root, debian_root.CHECKOUT)
    if not os.path.isdir(os.path.join(target, '.git')):
        remove(session, target)
        session.step(git + ['init', '-q', target])
    for step in (['fetch', '-q', '--no-tags', ROOT, head], ['checkout', '-q', '--force', '--detach', head],
                 ['clean', '-q', '-ffdx', '-e', '/build/']):
        session.step(git + ['-C', target] + step)
    if session.step(git + ['-C', ROOT, 'status', '--porcelain', '--untracked-files=no']).strip():
        session.say('uncommitted changes in this checkout are not part of this run')
    return head


def main(session, arguments):
    paths = Paths(arguments)
    root = root_folder(paths)
    if os.geteuid() != 0:
        session.fail('making and entering a Debian root needs root (mounts, chroot): run this command as root')
    if arguments.remove:
        hold(session, root)
        session.stage(f'removing the root {root}')
        for left in (root + '.making', root):
            remove(session, left)
        return 0
    packages.need(session, *COMMAND.packages)
    hold(session, root)
    make_root(session, root)
    bring_checkout(session, root)
    # The packages of the test and run commands, installed while the root has the network; the
    # commands then find them all and run without it.
    wanted = ['python3'] + packages.lists(*test.COMMAND.packages, *run.COMMAND.packages,
                                          release=('debian', CODENAME))
    session.stage(f'installing what the test and run commands need in the root ({len(wanted)} packages)')
    status, _ = in_namespace(session, root, ['sh', '-c', 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive '
                                             'apt-get install -y -qq --no-install-recommends "$@" >/dev/null', 'sh']
                             + wanted, network=True)
    if status != 0:
        session.fail(f'installing the packages in the root failed: apt-get ended with exit status {status}')

    session.stage(f'the test command in the Debian {RELEASE} root')
    # After --, so that ctest's own options (-V) pass as the filters do.
    test_status, tests = in_namespace(session, root, ['scripts/test.sh'] + (['--'] + arguments.ctest
                                                                           if arguments.ctest else []))
    if not tests.startswith('tests: '):
        tests = ''
    session.stage(f'the run command in the Debian {RELEASE} root, headless')
    run_status, shot = in_namespace(session, root, ['env', '-u', 'DISPLAY', 'scripts/run.sh'])
    compare_status = 1
    if run_status == 0:
        session.stage('holding the screenshot to docs/grelk.png')
        compare_status, _ = in_namespace(session, root, ['python3', '-B', 'tools/screenshot.py', 'compare', shot,
                                                         'docs/grelk.png'])
    session.say(f'Debian {RELEASE}: {tests or "no closing line"} (exit status {test_status})',
                f'Debian {RELEASE}: the run command ended with exit status {run_status}'
                + (f', the screenshot {"matches" if compare_status == 0 else "DIFFERS"}' if run_status == 0 else ''))
    print(tests or 'tests: 0 passed, 1 failed, 0 skipped', flush=True)
    return 0 if test_status == 0 and run_status == 0 and compare_status == 0 else 1


COMMAND = Command(
    'debian13', main=main, packages=('debian13',), variables=('GRELK_BUILD', 'GRELK_LOCK_SECONDS'),
    options=[flag('--remove', 'remove the root, and do nothing else')] + ctest_filters(),
    after_dashes='the test command in the root',
    about="""\
Proves the committed HEAD on Debian 13 with Wine 10, as root: makes a Debian 13 root once in
debian13/root in the build folder (mmdebstrap from the mirror this machine uses; about 2 minutes
and 130 MB, then 8 to 10 GB once the commands have installed and built there), brings a clean
checkout of HEAD into it (uncommitted changes are not part of it), runs scripts/test.sh there,
then scripts/run.sh headless, and holds the screenshot to docs/grelk.png (its client area, under
another Wine than the one that drew it). Ends with the test command's closing line in the root,
"tests: N passed, N failed, N skipped"; fails if the test command, the run command or the
comparison fails. Nothing is mounted outside the commands' own namespace, and nothing started in
the root outlives this command. -R, -E and -L go to the test command in the root.""")
