#!/usr/bin/env bash
# The release command in a clone of the committed HEAD (build/release-test/clone, kept between runs
# so that only changed files rebuild), never in the developer's own tree: it refuses a tree with
# uncommitted changes and an empty version, each with a message and without a zip; from the clean
# clone its zip holds Grelk.exe, README.txt naming the commit and the packages' versions, LICENSE
# and THIRD-PARTY-NOTICES.txt (tests/commands/check_release_zip.py); an untracked file in the
# clone leaves the zip's bytes as they were.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"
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
python3 "$root/tests/commands/check_release_zip.py" "$zip" "$head" "$root" ||
    failures=$((failures + 1))

# Files git does not track never reach the zip: an untracked header that the include path finds
# before the tracked one (app/CGrelkDlg.cpp's "plot/DrawDemoPlots.h" is looked for in app/ first),
# with the file that includes it touched so that a build of the tree would compile it again. The
# release from this tree must be the same bytes as the one before.
cp "$zip" "$work/clean.zip"
mkdir -p "$clone/app/plot"
cat >"$clone/app/plot/DrawDemoPlots.h" <<'EOF'
#include "../../plot/DrawDemoPlots.h"
__attribute__((used)) static const char kUntracked[] = "from an untracked header";
EOF
touch "$clone/app/CGrelkDlg.cpp"
zip=$("$clone/scripts/release.sh" | tail -n1)
if cmp -s "$zip" "$work/clean.zip"; then
    echo "ok: an untracked header that shadows a tracked one does not reach the zip"
else
    fail "an untracked header changed the zip's bytes"
fi
reset_clone
exit $((failures > 0))
