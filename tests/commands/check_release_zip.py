#!/usr/bin/env python3
"""Checks a release zip made from the commit HEAD of the checkout ROOT: it holds Grelk.exe,
README.txt naming the commit, the Debian release (/etc/os-release) and its packages' versions
with no placeholder left, and
LICENSE and THIRD-PARTY-NOTICES.txt as the checkout has them (with Windows line ends).

    check_release_zip.py ZIP HEAD ROOT

The packages whose versions README.txt must give are the release's toolchain
(RELEASE_TOOLCHAIN in scripts/grelkcmd/packages.py).

Prints every fault with FAILED, or one line that all is well; the exit status is 1 on a fault.
"""
import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
from grelkcmd.packages import RELEASE_TOOLCHAIN  # noqa: E402

ENTRIES = ['Grelk.exe', 'README.txt', 'LICENSE', 'THIRD-PARTY-NOTICES.txt']


def faults(zip_path, head, root, packages=RELEASE_TOOLCHAIN):
    found = []
    with zipfile.ZipFile(zip_path) as z:
        names = z.namelist()
        if names != ENTRIES:
            found.append(f'the zip holds {names}')
        text = {n: z.read(n).decode('utf-8') for n in names if n.endswith(('.txt', 'LICENSE'))}
    readme = text.get('README.txt', '')
    if head not in readme:
        found.append(f'README.txt does not name the commit {head}')
    if '@' in readme.replace('@localhost', ''):
        found.append('README.txt keeps a placeholder')
    with open('/etc/os-release') as f:
        release = dict(line.rstrip('\n').split('=', 1) for line in f if '=' in line)
    debian = release.get('PRETTY_NAME', '').strip('"')
    if f'with these packages of {debian}:' not in readme.splitlines():
        found.append(f'README.txt does not name the release that built it, {debian}')
    if not packages:
        found.append('no packages named to look for in README.txt')
    for package in packages:
        version = subprocess.check_output(['dpkg-query', '-W', '-f=${Version}', package], text=True)
        if not any(line.split() == [package, version] for line in readme.splitlines()):
            found.append(f'README.txt does not give {package} {version}')
    for name in ('LICENSE', 'THIRD-PARTY-NOTICES.txt'):
        with open(f'{root}/{name}', encoding='utf-8') as f:
            if text.get(name, '').replace('\r\n', '\n') != f.read():
                found.append(f"{name} in the zip is not the repository's")
    return found


def main(argv):
    found = faults(*argv)
    for fault in found:
        print('FAILED:', fault)
    if not found:
        print('ok: the zip holds Grelk.exe, README.txt naming HEAD and the packages, LICENSE and '
              'the notices')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
