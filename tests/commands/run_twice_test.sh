#!/usr/bin/env bash
# Two headless run commands started at once in one checkout: both must end with exit code 0 and a
# screenshot of the complete first paint each (equal to docs/grelk.png, which the run command
# made), and exactly one of them must have waited for the other's lock.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"
# A prefix of the test's own: the test command's prefix and its wineserver stay in use meanwhile.
own_prefix run_twice
unset DISPLAY

tmp=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done; wait; rm -rf "$tmp"; remove_own_prefix' EXIT

for i in 1 2; do
    GRELK_SCREENSHOT=$tmp/shot$i.png timeout "$(bound step)" "$root/scripts/run.sh" >"$tmp/run$i.out" 2>"$tmp/run$i.err" &
    pids+=($!)
done
failures=0
for i in 1 2; do
    status=0
    wait "${pids[$((i - 1))]}" || status=$?
    echo "--- run $i: exit code $status"
    cat "$tmp/run$i.err" "$tmp/run$i.out"
    if [ "$status" -ne 0 ]; then
        echo "FAILED: run $i ended with exit code $status"
        failures=$((failures + 1))
    elif [ "$(tail -n1 "$tmp/run$i.out")" != "$tmp/shot$i.png" ]; then
        echo "FAILED: run $i did not print its screenshot's path last"
        failures=$((failures + 1))
    elif ! differ=$(python3 "$root/tools/screenshot.py" compare "$tmp/shot$i.png" 2>&1); then
        echo "FAILED: run $i's screenshot differs from docs/grelk.png: $differ"
        failures=$((failures + 1))
    else
        echo "ok: run $i ended with exit code 0 and a complete screenshot ($differ)"
    fi
done
pids=()
# The first run holds a lock (the build folder's or the prefix's) until it is done with it, and both
# start at once: exactly one of them says that it waits for a lock, and then that it is free.
waited=()
for i in 1 2; do grep -q '^== waiting for .*: another command holds it' "$tmp/run$i.err" && waited+=("$i"); done
if [ ${#waited[@]} -ne 1 ]; then
    echo "FAILED: exactly one run must wait for the other's lock; runs that waited: ${waited[*]:-none}"
    failures=$((failures + 1))
elif ! grep -q '^== .* is free now$' "$tmp/run${waited[0]}.err"; then
    echo "FAILED: run ${waited[0]} waited but never said that the lock was free"
    failures=$((failures + 1))
else
    echo "ok: run ${waited[0]} waited for the other's lock until it was free"
fi
exit $((failures > 0))
