#!/usr/bin/env bash
# The window-manager test started with DISPLAY naming another display must pass on displays of its
# own and leave that one as it was (its root window's properties and windows: no window manager,
# no Grelk). The other display is a private Xvfb of this test's own, standing in for a user's
# desktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"
trap stop_xvfb EXIT
start_xvfb # exports DISPLAY
other=$DISPLAY

state() {
    xprop -display "$other" -root
    xwininfo -display "$other" -root -children | grep -v '^xwininfo:'
}

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

before=$(state)
status=0
output=$(timeout 600 bash "$root/tests/commands/window_manager_test.sh" openbox 2>&1) ||
    status=$?
after=$(state)
if [ "$status" -ne 0 ] || ! grep -q '^ok: \[openbox, 96 dpi\] the run command says that Grelk is open' <<<"$output"; then
    fail "the window-manager test did not pass on its own display (exit code $status); its output:"
    sed 's/^/   /' <<<"$output"
else
    echo "ok: the window-manager test passed on a display of its own"
fi
if [ "$before" != "$after" ]; then
    fail "the window-manager test changed $other: $(diff <(echo "$before") <(echo "$after") | head -n 5 || true)"
else
    echo "ok: $other is as it was: root window properties and windows"
fi
exit $((failures > 0))
