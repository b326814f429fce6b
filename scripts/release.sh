#!/usr/bin/env bash
# Builds the release of Grelk.exe in a folder of its own and writes Grelk-<version>-win64.zip
# beside it: the program, LICENSE, THIRD-PARTY-NOTICES.txt and a text for Windows users that names
# the commit, the Debian packages that made the bytes and the program's SHA-256. Only a committed
# tree is released: uncommitted changes to tracked files stop it. The same commit gives the same
# bytes in any folder at any time. Prints the zip's absolute path last.
set -euo pipefail
source "$(dirname "$0")/env.sh"

# unzip: scripts/check_release.sh, which runs this first, unpacks the two zips it compares.
need_packages g++-mingw-w64-x86-64-posix cmake ninja-build googletest icoutils python3 zip unzip git

# The commit the zip names must be what it holds.
if ! commit=$(git -C "$GRELK_ROOT" rev-parse --verify HEAD 2>/dev/null); then
    say "not a git checkout with a commit: a release names the commit it is built from"
    exit 1
fi
changed=$(git -C "$GRELK_ROOT" status --porcelain --untracked-files=no)
if [ -n "$changed" ]; then
    say "the working tree has uncommitted changes to tracked files; commit or stash them first:"
    sed 's/^/   /' <<<"$changed" >&2
    exit 1
fi
version=$(sed -n 's/^#define GRELK_VERSION_TEXT "\(.*\)"$/\1/p' "$GRELK_ROOT/res/version.h")
if [ -z "$version" ]; then
    say "res/version.h gives no version (#define GRELK_VERSION_TEXT \"...\")"
    exit 1
fi

hold_build_lock
RELEASE_BUILD=$GRELK_BUILD/release
if [ ! -f "$RELEASE_BUILD/build.ninja" ]; then
    cmake -S "$GRELK_ROOT" -B "$RELEASE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" >/dev/null
fi
cmake --build "$RELEASE_BUILD" --target Grelk --parallel 2 >&2
exe=$RELEASE_BUILD/Grelk.exe

say "checking the program"
python3 "$GRELK_ROOT/tests/host/check_resources.py" "$exe" >&2
python3 "$GRELK_ROOT/tests/host/check_release_exe.py" "$exe" "$GRELK_ROOT" "$RELEASE_BUILD" >&2

# The oldest Windows the headers allow, by its name.
windows=$(python3 "$GRELK_ROOT/tests/host/check_release_exe.py" --windows-version "$exe")
case $windows in
    5.2) windows="version 5.2: Windows XP Professional x64 Edition, Windows Server 2003" ;;
    6.0) windows="version 6.0: Windows Vista, Windows Server 2008" ;;
    6.1) windows="version 6.1: Windows 7, Windows Server 2008 R2" ;;
    6.2) windows="version 6.2: Windows 8, Windows Server 2012" ;;
    6.3) windows="version 6.3: Windows 8.1, Windows Server 2012 R2" ;;
    *) windows="version $windows" ;;
esac

# The packages whose files make the bytes: compiler and C++ runtime, the MinGW-w64 runtime and
# headers, the linker and windres, and zip.
toolchain=
for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    binutils-mingw-w64-x86-64 zip; do
    package_version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
    [ -n "$package_version" ] || { say "cannot tell the version of the package $package"; exit 1; }
    toolchain+=$(printf '    %-28s %s' "$package" "$package_version")$'\n'
done

name=Grelk-$version-win64
stage=$RELEASE_BUILD/stage
rm -rf "$stage"
mkdir -p "$stage"
cp "$exe" "$stage/Grelk.exe"
sum=$(sha256sum "$exe" | cut -d' ' -f1)
files=(Grelk.exe README.txt LICENSE THIRD-PARTY-NOTICES.txt)
# Windows line ends, so that every editor on Windows shows the lines.
VERSION=$version SHA256=$sum COMMIT=$commit WINDOWS=$windows TOOLCHAIN=${toolchain%$'\n'} \
    python3 -c '
import os, sys
text = open(sys.argv[1], encoding="utf-8").read()
for key in ("VERSION", "SHA256", "COMMIT", "WINDOWS", "TOOLCHAIN"):
    text = text.replace("@" + key + "@", os.environ[key])
sys.stdout.write(text)' "$GRELK_ROOT/docs/release-readme.txt" | sed 's/$/\r/' >"$stage/README.txt"
for file in LICENSE THIRD-PARTY-NOTICES.txt; do
    sed 's/$/\r/' "$GRELK_ROOT/$file" >"$stage/$file"
done

# A zip with the same bytes every time: entries in a fixed order, no folder entries, no Unix
# owners or extra time fields (-X), fixed modes, and every time set to SOURCE_DATE_EPOCH, else the
# commit's time, in UTC since zip stores local times.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$GRELK_ROOT" log -1 --format=%ct)}
(cd "$stage" && chmod 644 "${files[@]}" && touch -d "@$epoch" "${files[@]}")
zip_path=$GRELK_BUILD/$name.zip
rm -f "$zip_path"
(cd "$stage" && TZ=UTC0 zip -X -D -q -9 "$zip_path" "${files[@]}")
sha256sum "$zip_path" | sed "s|  .*/|  |" >"$zip_path.sha256"
say "$(cat "$zip_path.sha256")"
echo "$zip_path"
