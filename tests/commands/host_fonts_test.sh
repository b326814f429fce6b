#!/usr/bin/env bash
# No pixel of Grelk depends on the host's fonts: the headless run command's screenshot (the
# dialog's complete first paint with its caption, icon and close button) must equal
# docs/grelk.png pixel for pixel (its client area only under another Wine than the one that drew
# it: tools/screenshot.py) with the host's fonts hidden from Wine (FONTCONFIG_FILE naming
# an empty fontconfig configuration) and with them visible. Everything Wine draws Grelk with then
# comes from the fonts the prefix holds (FONTS in scripts/grelkcmd/prefix.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"
# A prefix of the test's own: the test command's prefix and its wineserver stay in use meanwhile.
own_prefix host_fonts
unset DISPLAY

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; remove_own_prefix' EXIT
echo '<fontconfig></fontconfig>' >"$tmp/no-fonts.conf"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The hiding itself: fontconfig lists no font at all under the empty configuration.
listed=$(FONTCONFIG_FILE=$tmp/no-fonts.conf fc-list | wc -l)
if [ "$listed" -eq 0 ]; then
    echo "ok: the empty configuration hides every host font from fontconfig"
else
    fail "fontconfig still lists $listed fonts under the empty configuration"
fi

# case | FONTCONFIG_FILE (empty: the host's own configuration)
while IFS='|' read -r name config; do
    status=0
    env -u FONTCONFIG_FILE ${config:+FONTCONFIG_FILE=$config} GRELK_SCREENSHOT="$tmp/$name.png" \
        timeout "$(bound step)" "$root/scripts/run.sh" >"$tmp/$name.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        fail "$name: the run command ended with exit code $status; its output:"
        sed 's/^/   /' "$tmp/$name.out"
    elif ! differ=$(python3 "$root/tools/screenshot.py" compare "$tmp/$name.png" 2>&1); then
        fail "$name: the screenshot differs from docs/grelk.png: $differ"
    else
        echo "ok: $name: the screenshot equals docs/grelk.png ($differ)"
    fi
done <<CASES
host fonts hidden|$tmp/no-fonts.conf
host fonts visible|
CASES
# Whole, caption and frame too, the two screenshots are one picture under any Wine.
hidden=$tmp/"host fonts hidden.png" visible=$tmp/"host fonts visible.png"
if [ -f "$hidden" ] && [ -f "$visible" ]; then
    if differ=$(compare -metric AE "$hidden" "$visible" null: 2>&1) && [ "$differ" = 0 ]; then
        echo "ok: the two screenshots are equal, caption and frame too"
    else
        fail "the screenshots with the host's fonts hidden and visible differ in $differ pixels"
    fi
fi
exit $((failures > 0))
