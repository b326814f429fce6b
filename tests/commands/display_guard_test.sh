#!/usr/bin/env bash
# The window-manager test pointed at displays the test command did not start: each time it must
# refuse with exit code 2 and a message, and leave that display as it was (its root window's
# properties and windows, no window manager) and start nothing of Wine. The other display is a
# second private Xvfb of this test's own, standing in for a user's desktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/env.sh"
trap stop_started EXIT
test_display=${GRELK_TEST_DISPLAY:-}
test_marker=${GRELK_TEST_DISPLAY_MARKER:-}
start_xvfb # exports DISPLAY, not marked
other=$DISPLAY
wm_prefix=$GRELK_WM_TEST_PREFIX # the prefix the window-manager test runs Wine in

state() {
    xprop -display "$other" -root
    xwininfo -display "$other" -root -children | grep -v '^xwininfo:'
}
wine_processes() {
    grep -lsxz "WINEPREFIX=$wm_prefix" /proc/[0-9]*/environ | cut -d/ -f3 || true
}

forged=$(mktemp)
trap 'stop_started; rm -f "$forged"' EXIT
printf '%s %s\n' "$other" "$$" >"$forged" # names the display, but not the Xvfb that serves it

failures=0
# case name | GRELK_TEST_DISPLAY | GRELK_TEST_DISPLAY_MARKER
while IFS='|' read -r name marked marker; do
    before=$(state)
    status=0
    output=$(env -u GRELK_TEST_DISPLAY -u GRELK_TEST_DISPLAY_MARKER \
        ${marked:+GRELK_TEST_DISPLAY=$marked} ${marker:+GRELK_TEST_DISPLAY_MARKER=$marker} \
        DISPLAY="$other" timeout 60 bash "$root/tests/commands/window_manager_test.sh" openbox 2>&1) || status=$?
    after=$(state)
    problems=()
    [ "$status" -eq 2 ] || problems+=("exit code $status, not 2")
    grep -q '^refusing to run' <<<"$output" || problems+=("no refusal message")
    if [ "$before" != "$after" ]; then
        problems+=("the display changed: $(diff <(echo "$before") <(echo "$after") | head -n 5 || true)")
    fi
    left=$(wine_processes)
    [ -z "$left" ] || problems+=("Wine processes started: $left")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name: $(head -n1 <<<"$output")"
    else
        echo "FAILED: $name: ${problems[*]}"
        echo "$output" | head -n 20
        failures=$((failures + 1))
    fi
done <<CASES
the test command's marker, another display|$test_display|$test_marker
no marker at all||
a marker for this display that names no Xvfb serving it|$other|$forged
CASES
exit $((failures > 0))
