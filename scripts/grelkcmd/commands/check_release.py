"""scripts/check_release.sh: checks that the release is reproducible: clones the committed HEAD
twice, into folders of different names and depths, runs scripts/release.sh in each one after the
other (so at different times), and compares the two zips byte for byte.
"""
import hashlib
import os
import zipfile

from ..paths import ROOT
from ..options import Command


def main(session, arguments):
    work = session.tmp
    zips = []
    for folder in (os.path.join(work, 'a'), os.path.join(work, 'second', 'clone-b')):
        session.stage(f'release in {folder}')
        session.step(['git', 'clone', '-q', ROOT, folder])
        env = {k: v for k, v in session.env.items() if k not in ('GRELK_BUILD', 'GRELK_BUILD_HELD')}
        out = session.step([os.path.join(folder, 'scripts', 'release.sh')], env=env, show=True)
        zips.append(out.strip().splitlines()[-1])
    for path in zips:
        with open(path, 'rb') as f:
            print(f'{hashlib.sha256(f.read()).hexdigest()}  {path}')
    with open(zips[0], 'rb') as a, open(zips[1], 'rb') as b:
        if a.read() == b.read():
            print('reproducible: the two zips are identical', flush=True)
            return 0
    with zipfile.ZipFile(zips[0]) as a, zipfile.ZipFile(zips[1]) as b:
        for name in a.namelist():
            if name in b.namelist() and a.read(name) != b.read(name):
                print(f'{name} differs')
    print('NOT reproducible: the zips differ', flush=True)
    return 1


COMMAND = Command(
    'check_release', main=main, variables=('TMPDIR', 'SOURCE_DATE_EPOCH'),
    about="""\
Checks that the release is reproducible: runs scripts/release.sh in two fresh clones of the
committed HEAD, in folders of different names and depths, one after the other, and compares the
two zips byte for byte. Prints both SHA-256 sums; fails if they differ. Uncommitted changes are
not part of the check, and GRELK_BUILD is not used: each clone builds in its own build/.""")
