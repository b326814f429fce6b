"""scripts/release.sh: builds the release of Grelk.exe and writes Grelk-<version>-win64.zip beside
it: the program, LICENSE, THIRD-PARTY-NOTICES.txt and a text for Windows users that names the
commit, the Debian release and packages that made the bytes and the program's SHA-256. Only a committed tree
is released: uncommitted changes to tracked files stop it. Everything in the zip comes from a
clean checkout of that commit (release/source in the build folder), never from the working tree,
so a file changed after the check or one that git does not track cannot reach it. The same
commit gives the same bytes in any folder at any time. Prints the zip's absolute path last.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys

from .. import packages
from ..build import Builds
from ..paths import ROOT, Paths
from ..session import indented
from ..options import Command


def main(session, arguments):
    paths = Paths(arguments)
    packages.need(session, *COMMAND.packages)
    session.stage('checking the commit')
    status, commit = session.capture(['git', '-C', ROOT, 'rev-parse', '--verify', 'HEAD'], stderr=subprocess.DEVNULL)
    if status != 0:
        session.fail('not a git checkout with a commit: a release names the commit it is built from')
    commit = commit.strip()
    changed = session.step(['git', '-C', ROOT, 'status', '--porcelain', '--untracked-files=no'])
    if changed.strip():
        session.say('the working tree has uncommitted changes to tracked files; commit or stash them first:')
        indented(changed)
        session.fail()

    builds = Builds(session, paths)
    builds.hold()
    release = os.path.join(paths.build, 'release')
    checkout = os.path.join(release, 'source')
    session.stage(f'checking out {commit} in {checkout}')
    # The commit checked out in a clone kept between releases: the checkout rewrites only the
    # files that differ from the last release's, so that only what changed is compiled again.
    if not os.path.isdir(os.path.join(checkout, '.git')):
        shutil.rmtree(checkout, ignore_errors=True)
        session.step(['git', 'clone', '-q', '--no-checkout', ROOT, checkout])
    session.step(['git', '-C', checkout, 'fetch', '-q', ROOT, commit])
    session.step(['git', '-C', checkout, 'checkout', '-q', '--detach', '-f', commit])
    session.step(['git', '-C', checkout, 'clean', '-qfdx'])

    with open(os.path.join(checkout, 'res', 'version.h'), encoding='utf-8') as f:
        found = re.search(r'^#define GRELK_VERSION_TEXT "(.*)"$', f.read(), re.M)
    version = found.group(1) if found else ''
    if not version:
        session.fail('res/version.h gives no version (#define GRELK_VERSION_TEXT "...")')

    build = os.path.join(release, 'build')
    builds.cmake('building the release', build,
                 ['-S', checkout, '-DCMAKE_BUILD_TYPE=Release',
                  f'-DCMAKE_TOOLCHAIN_FILE={os.path.join(checkout, "cmake", "mingw-w64.cmake")}'],
                 ['--target', 'Grelk', '--parallel', '2'])
    exe = os.path.join(build, 'Grelk.exe')

    session.stage('checking the program')
    python = [sys.executable, '-B']
    session.step(python + [os.path.join(checkout, 'tests', 'host', 'check_resources.py'), exe], show=True)
    session.step(python + [os.path.join(checkout, 'tests', 'host', 'check_release_exe.py'), exe, ROOT, checkout, build],
                 show=True)
    windows = session.step(python + [os.path.join(checkout, 'tests', 'host', 'check_release_exe.py'),
                                       '--windows-version', exe]).strip()

    # The packages whose files make the bytes.
    named = []
    for package in packages.RELEASE_TOOLCHAIN:
        status, package_version = session.capture(['dpkg-query', '-W', '-f=${Version}', package],
                                                  stderr=subprocess.DEVNULL)
        if status != 0 or not package_version:
            session.fail(f'cannot tell the version of the package {package}')
        named += ['--package', package, package_version]

    session.stage('packing the release')
    name = f'Grelk-{version}-win64'
    stage = os.path.join(release, 'stage')
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)
    shutil.copyfile(exe, os.path.join(stage, 'Grelk.exe'))
    with open(exe, 'rb') as f:
        program_sum = hashlib.sha256(f.read()).hexdigest()
    files = ['Grelk.exe', 'README.txt', 'LICENSE', 'THIRD-PARTY-NOTICES.txt']
    readme = session.step(python + [os.path.join(checkout, 'tools', 'release_readme.py'),
                                    os.path.join(checkout, 'docs', 'release-readme.txt'), '--version', version,
                                    '--sha256', program_sum, '--commit', commit, '--windows-version', windows,
                                    '--debian', packages.release_name()] + named)
    with open(os.path.join(stage, 'README.txt'), 'w', encoding='utf-8', newline='') as f:
        f.write(readme)
    # Windows line ends, so that every editor on Windows shows the lines.
    for file in ('LICENSE', 'THIRD-PARTY-NOTICES.txt'):
        with open(os.path.join(checkout, file), 'rb') as source, open(os.path.join(stage, file), 'wb') as target:
            target.write(source.read().replace(b'\n', b'\r\n'))

    # A zip with the same bytes every time: entries in a fixed order, no folder entries, no Unix
    # owners or extra time fields (-X), fixed modes, and every time set to SOURCE_DATE_EPOCH, else
    # the commit's time, in UTC since zip stores local times.
    epoch = arguments.get('SOURCE_DATE_EPOCH') or int(
        session.step(['git', '-C', checkout, 'log', '-1', '--format=%ct', commit]).strip())
    for file in files:
        os.chmod(os.path.join(stage, file), 0o644)
        os.utime(os.path.join(stage, file), (epoch, epoch))
    zip_path = os.path.join(paths.build, name + '.zip')
    if os.path.exists(zip_path):
        os.remove(zip_path)
    session.step(['env', 'TZ=UTC0', 'sh', '-c', 'cd "$1" && shift && exec zip -X -D -q -9 "$@"', 'zip', stage,
                  zip_path, *files])
    with open(zip_path, 'rb') as f:
        line = f'{hashlib.sha256(f.read()).hexdigest()}  {os.path.basename(zip_path)}'
    with open(zip_path + '.sha256', 'w') as f:
        f.write(line + '\n')
    session.say(line)
    print(zip_path, flush=True)
    return 0


COMMAND = Command(
    'release', main=main, packages=('build', 'release'),
    variables=('GRELK_BUILD', 'GRELK_LOCK_SECONDS', 'SOURCE_DATE_EPOCH'),
    about="""\
Builds Grelk.exe from a clean checkout of the committed HEAD and packs it with LICENSE,
THIRD-PARTY-NOTICES.txt and README.txt into Grelk-<version>-win64.zip in the build folder, with
its SHA-256 beside it; prints the zip's path last. Refuses a tree with uncommitted changes to
tracked files; untracked files never reach the zip. The same commit gives the same bytes.""")
