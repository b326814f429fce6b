#!/usr/bin/env bash
# Builds the release of Grelk.exe and writes Grelk-<version>-win64.zip beside it: the program,
# LICENSE, THIRD-PARTY-NOTICES.txt and a text for Windows users that names the commit, the Debian
# packages that made the bytes and the program's SHA-256. Only a committed tree is released:
# uncommitted changes to tracked files stop it. Everything in the zip comes from a clean checkout
# of that commit (release/source in the build folder), never from the working tree, so a file
# changed after the check or one that git does not track cannot reach it. The same commit gives
# the same bytes in any folder at any time. Prints the zip's absolute path last.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/release.sh [-h | --help]

Builds Grelk.exe from a clean checkout of the committed HEAD and packs it with LICENSE,
THIRD-PARTY-NOTICES.txt and README.txt into Grelk-<version>-win64.zip in the build folder, with
its SHA-256 beside it; prints the zip's path last. Refuses a tree with uncommitted changes to
tracked files; untracked files never reach the zip. The same commit gives the same bytes.

  -h, --help   print this and exit
EOF
}
USAGE_ENVIRONMENT=(GRELK_BUILD GRELK_LOCK_SECONDS SOURCE_DATE_EPOCH)
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        *) usage_error "unknown argument: $1" ;;
    esac
done

source "$(dirname "$0")/env.sh"

# unzip: scripts/check_release.sh, which runs this first, unpacks the two zips it compares.
need_packages "${BUILD_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"

# The commit the zip names, in a tree that holds no change to it.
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

hold_build_lock
RELEASE=$GRELK_BUILD/release
checkout=$RELEASE/source
# The commit checked out in a clone kept between releases: the checkout rewrites only the files
# that differ from the last release's, so that only what changed is compiled again.
if [ ! -d "$checkout/.git" ]; then
    rm -rf "$checkout"
    git clone -q --no-checkout "$GRELK_ROOT" "$checkout"
fi
git -C "$checkout" fetch -q "$GRELK_ROOT" "$commit"
git -C "$checkout" checkout -q --detach -f "$commit"
git -C "$checkout" clean -qfdx

version=$(sed -n 's/^#define GRELK_VERSION_TEXT "\(.*\)"$/\1/p' "$checkout/res/version.h")
if [ -z "$version" ]; then
    say "res/version.h gives no version (#define GRELK_VERSION_TEXT \"...\")"
    exit 1
fi

build=$RELEASE/build
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$checkout" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$checkout/cmake/mingw-w64.cmake" >/dev/null
fi
cmake --build "$build" --target Grelk --parallel 2 >&2
exe=$build/Grelk.exe

say "checking the program"
python3 "$checkout/tests/host/check_resources.py" "$exe" >&2
python3 "$checkout/tests/host/check_release_exe.py" "$exe" "$GRELK_ROOT" "$checkout" "$build" >&2
windows=$(python3 "$checkout/tests/host/check_release_exe.py" --windows-version "$exe")

# The packages whose files make the bytes (RELEASE_TOOLCHAIN in scripts/packages.sh).
packages=()
for package in "${RELEASE_TOOLCHAIN[@]}"; do
    package_version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
    [ -n "$package_version" ] || { say "cannot tell the version of the package $package"; exit 1; }
    packages+=(--package "$package" "$package_version")
done

name=Grelk-$version-win64
stage=$RELEASE/stage
rm -rf "$stage"
mkdir -p "$stage"
cp "$exe" "$stage/Grelk.exe"
sum=$(sha256sum "$exe" | cut -d' ' -f1)
files=(Grelk.exe README.txt LICENSE THIRD-PARTY-NOTICES.txt)
python3 "$checkout/tools/release_readme.py" "$checkout/docs/release-readme.txt" --version "$version" \
    --sha256 "$sum" --commit "$commit" --windows-version "$windows" \
    --debian "$(. /etc/os-release && echo "$PRETTY_NAME")" "${packages[@]}" \
    >"$stage/README.txt"
# Windows line ends, so that every editor on Windows shows the lines.
for file in LICENSE THIRD-PARTY-NOTICES.txt; do
    sed 's/$/\r/' "$checkout/$file" >"$stage/$file"
done

# A zip with the same bytes every time: entries in a fixed order, no folder entries, no Unix
# owners or extra time fields (-X), fixed modes, and every time set to SOURCE_DATE_EPOCH, else the
# commit's time, in UTC since zip stores local times.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$checkout" log -1 --format=%ct "$commit")}
(cd "$stage" && chmod 644 "${files[@]}" && touch -d "@$epoch" "${files[@]}")
zip_path=$GRELK_BUILD/$name.zip
rm -f "$zip_path"
(cd "$stage" && TZ=UTC0 zip -X -D -q -9 "$zip_path" "${files[@]}")
sha256sum "$zip_path" | sed "s|  .*/|  |" >"$zip_path.sha256"
say "$(cat "$zip_path.sha256")"
echo "$zip_path"
