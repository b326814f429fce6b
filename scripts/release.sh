#!/usr/bin/env bash
# Builds the release of Grelk.exe in a folder of its own and writes Grelk-<version>-win64.zip
# beside it: the program and a text for Windows users with the program's SHA-256. The same commit
# gives the same bytes in any folder at any time. Prints the zip's absolute path last.
set -euo pipefail
source "$(dirname "$0")/env.sh"

need_packages g++-mingw-w64-x86-64-posix cmake ninja-build googletest icoutils python3 zip
RELEASE_BUILD=$GRELK_BUILD/release
if [ ! -f "$RELEASE_BUILD/build.ninja" ]; then
    cmake -S "$GRELK_ROOT" -B "$RELEASE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" >/dev/null
fi
cmake --build "$RELEASE_BUILD" --target Grelk --parallel 2 >&2
exe=$RELEASE_BUILD/Grelk.exe

say "checking the program"
python3 "$GRELK_ROOT/tests/check_resources.py" "$exe" >&2
python3 "$GRELK_ROOT/tests/check_release_exe.py" "$exe" "$GRELK_ROOT" "$RELEASE_BUILD" >&2

version=$(sed -n 's/^#define GRELK_VERSION_TEXT "\(.*\)"$/\1/p' "$GRELK_ROOT/res/version.h")
name=Grelk-$version-win64
stage=$RELEASE_BUILD/stage
rm -rf "$stage"
mkdir -p "$stage"
cp "$exe" "$stage/Grelk.exe"
sum=$(sha256sum "$exe" | cut -d' ' -f1)
# Windows line ends, so that every editor on Windows shows the lines.
sed -e "s/@VERSION@/$version/g" -e "s/@SHA256@/$sum/g" -e 's/$/\r/' \
    "$GRELK_ROOT/docs/release-readme.txt" >"$stage/README.txt"

# A zip with the same bytes every time: entries in a fixed order, no folder entries, no Unix
# owners or extra time fields (-X), fixed modes, and every time set to SOURCE_DATE_EPOCH, else the
# commit's time (outside git, a fixed day), in UTC since zip stores local times.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$GRELK_ROOT" log -1 --format=%ct 2>/dev/null || echo 1767225600)}
chmod 644 "$stage/Grelk.exe" "$stage/README.txt"
touch -d "@$epoch" "$stage/Grelk.exe" "$stage/README.txt"
zip_path=$(cd "$GRELK_BUILD" && pwd)/$name.zip
rm -f "$zip_path"
(cd "$stage" && TZ=UTC0 zip -X -D -q -9 "$zip_path" Grelk.exe README.txt)
sha256sum "$zip_path" | sed "s|  .*/|  |" >"$zip_path.sha256"
say "$(cat "$zip_path.sha256")"
echo "$zip_path"
