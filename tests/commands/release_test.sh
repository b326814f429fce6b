#!/usr/bin/env bash
# The release command in a clone of the committed HEAD (build/release-test/clone, kept between runs
# so that only changed files rebuild), never in the developer's own tree: it refuses a tree with
# uncommitted changes and an empty version, each with a message and without a zip; from the clean
# clone its zip holds Grelk.exe, README.txt naming the commit and the packages' versions, LICENSE
# and THIRD-PARTY-NOTICES.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/env.sh"
work=$GRELK_BUILD/release-test
clone=$work/clone
export GRELK_BUILD=$work/build
head=$(git -C "$root" rev-parse HEAD)

if [ -d "$clone/.git" ]; then
    git -C "$clone" fetch -q "$root" HEAD
else
    rm -rf "$clone"
    git clone -q --no-checkout "$root" "$clone"
fi
# Back to exactly HEAD: what an earlier run changed goes, files that did not change keep their times.
reset_clone() {
    git -C "$clone" checkout -q --detach -f "$head"
    git -C "$clone" clean -qfdx
}
reset_clone
rm -f "$GRELK_BUILD"/Grelk-*.zip

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# refused WHAT PATTERN: the release command fails, says PATTERN and leaves no zip.
refused() {
    local what=$1 pattern=$2 output status=0
    output=$("$clone/scripts/release.sh" 2>&1) || status=$?
    if [ "$status" -eq 0 ]; then
        fail "$what: the release was made"
    elif ! grep -q "$pattern" <<<"$output"; then
        fail "$what: no message \"$pattern\"; it said: $(tail -n 3 <<<"$output")"
    elif compgen -G "$GRELK_BUILD/Grelk-*.zip" >/dev/null; then
        fail "$what: a zip was left"
    else
        echo "ok: $what: refused ($(grep -m1 "$pattern" <<<"$output"))"
    fi
}

echo "// a change" >>"$clone/app/CGrelkApp.cpp"
refused "a tree with an uncommitted change" "uncommitted changes"
reset_clone

sed -i 's/^#define GRELK_VERSION_TEXT ".*"$/#define GRELK_VERSION_TEXT ""/' "$clone/res/version.h"
git -C "$clone" -c user.name=test -c user.email=test@localhost commit -qam "empty version"
refused "a commit with an empty version" "gives no version"
reset_clone

zip=$("$clone/scripts/release.sh" | tail -n1)
echo "zip: $zip"
python3 - "$zip" "$head" "$root" <<'PY' || failures=$((failures + 1))
import subprocess, sys, zipfile
zip_path, head, root = sys.argv[1:]
faults = []
with zipfile.ZipFile(zip_path) as z:
    names = z.namelist()
    if names != ['Grelk.exe', 'README.txt', 'LICENSE', 'THIRD-PARTY-NOTICES.txt']:
        faults.append(f'the zip holds {names}')
    text = {n: z.read(n).decode('utf-8') for n in names if n.endswith(('.txt', 'LICENSE'))}
readme = text.get('README.txt', '')
if head not in readme:
    faults.append(f'README.txt does not name the commit {head}')
if '@' in readme.replace('@localhost', ''):
    faults.append('README.txt keeps a placeholder')
for package in ('g++-mingw-w64-x86-64-posix', 'mingw-w64-x86-64-dev', 'binutils-mingw-w64-x86-64', 'zip'):
    version = subprocess.check_output(['dpkg-query', '-W', '-f=${Version}', package], text=True)
    if not any(line.split() == [package, version] for line in readme.splitlines()):
        faults.append(f'README.txt does not give {package} {version}')
for name in ('LICENSE', 'THIRD-PARTY-NOTICES.txt'):
    with open(f'{root}/{name}', encoding='utf-8') as f:
        if text.get(name, '').replace('\r\n', '\n') != f.read():
            faults.append(f'{name} in the zip is not the repository\'s')
for fault in faults:
    print('FAILED:', fault)
if not faults:
    print('ok: the zip holds Grelk.exe, README.txt naming HEAD and the packages, LICENSE and the notices')
sys.exit(1 if faults else 0)
PY
exit $((failures > 0))
