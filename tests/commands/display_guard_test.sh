#!/usr/bin/env bash
# The display guard: the window-manager tests, started with DISPLAY naming another display, leave
# that display as it was (its root window's properties and windows: no window manager, no Grelk).
# The other display is a private Xvfb of this test's own, standing in for a user's desktop, and
# the guard runs around the window-manager tests as a ctest fixture, so that they run once:
#   display_guard_test.sh start      starts that display and records its state
#   display_guard_test.sh run CMD... runs CMD with DISPLAY naming it
#   display_guard_test.sh check      fails if its state changed since start; stops it
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"
guard=$GRELK_BUILD/command-tests/display_guard

state() {
    xprop -display "$1" -root
    xwininfo -display "$1" -root -children | grep -v '^xwininfo:'
}

case ${1:-} in
    start)
        rm -rf "$guard"
        mkdir -p "$guard"
        start_xvfb # exports DISPLAY; the server outlives this script until check stops it
        echo "$DISPLAY" >"$guard/display"
        echo "$XVFB_PID" >"$guard/pid"
        state "$DISPLAY" >"$guard/before"
        echo "ok: the guarded display $DISPLAY is up, its state recorded"
        ;;
    run)
        shift
        [ -f "$guard/display" ] || { echo "FAILED: the guarded display was never started"; exit 1; }
        DISPLAY=$(cat "$guard/display") exec "$@"
        ;;
    check)
        [ -f "$guard/display" ] || { echo "FAILED: the guarded display was never started"; exit 1; }
        other=$(cat "$guard/display")
        status=0
        after=$(state "$other") || { echo "FAILED: the guarded display $other no longer answers"; status=1; }
        kill "$(cat "$guard/pid")" 2>/dev/null || true
        if [ "$status" -eq 0 ]; then
            if [ "$(cat "$guard/before")" != "$after" ]; then
                echo "FAILED: the window-manager tests changed $other:"
                diff <(cat "$guard/before") <(echo "$after") | head -n 5 || true
                status=1
            else
                echo "ok: $other is as it was: root window properties and windows"
            fi
        fi
        rm -rf "$guard"
        exit "$status"
        ;;
    *)
        echo "usage: display_guard_test.sh start | run COMMAND... | check" >&2
        exit 2
        ;;
esac
