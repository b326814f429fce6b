#!/usr/bin/env bash
# The run command on a desktop with a real window manager: openbox on the test command's private
# Xvfb, with margins so that its work area differs from the screen. Grelk's window must be listed
# by the window manager, not override-redirect, carry Grelk's icon and open centred on the work
# area; Return ends the run command with exit code 0 and nothing of its Wine prefix running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/env.sh"
desktop_prefix=$(use_desktop_prefix && echo "$WINEPREFIX") # this script keeps out of it
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run through scripts/test.sh"; exit 1; }

failures=0
check() { # check WHAT CONDITION...
    local what=$1; shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

tmp=$(mktemp -d)
wm= run=
finish() {
    [ -n "$run" ] && { kill -TERM "$run" 2>/dev/null || true; wait "$run" 2>/dev/null || true; }
    [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
    rm -rf "$tmp"
}
trap finish EXIT

# Processes whose environment names the run command's prefix.
prefix_processes() {
    grep -lsxz "WINEPREFIX=$desktop_prefix" /proc/[0-9]*/environ | cut -d/ -f3 || true
}

# The stock configuration with a 40 px top and a 100 px left margin: work area (100,40)-(1600,1200).
sed -e 's|<top>0</top>|<top>40</top>|' -e 's|<left>0</left>|<left>100</left>|' \
    /etc/xdg/openbox/rc.xml >"$tmp/rc.xml"
openbox --sm-disable --config-file "$tmp/rc.xml" >"$tmp/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || { cat "$tmp/openbox.log"; echo "openbox did not start"; exit 1; }
read -r wa_x wa_y wa_w wa_h < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
echo "work area: $wa_x,$wa_y ${wa_w}x$wa_h"

# The run command as a user starts it with a display (it builds nothing new here).
"$root/scripts/run.sh" >"$tmp/run.log" 2>&1 &
run=$!

# The window manager lists the window once it manages it (a first run creates the prefix).
window=
for _ in $(seq 1800); do
    window=$(wmctrl -l | awk '/ Grelk$/ { print $1; exit }')
    [ -n "$window" ] && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
check "the window manager lists Grelk's window" test -n "$window"
if [ -z "$window" ]; then cat "$tmp/run.log"; exit 1; fi
sleep 1 # the first paint

info=$(xwininfo -id "$window")
check "the window is not override-redirect" grep -q 'Override Redirect State: no' <<<"$info"
# Grelk's icon, not Wine's: a 32 x 32 image in the panel's plot blue and frame brown.
grelk_icon() {
    xprop -id "$window" -notype 32x _NET_WM_ICON | sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n' |
        python3 -c '
import sys
v = [int(x, 16) for x in sys.stdin.read().split()]
images, i = {}, 0
while i + 2 <= len(v):
    w, h = v[i], v[i + 1]
    images[(w, h)] = set(v[i + 2:i + 2 + w * h])
    i += 2 + w * h
print("icons:", sorted(images))
sys.exit(not {0xFF4696E6, 0xFFC89664} <= images.get((32, 32), set()))'
}
check "the window carries Grelk's icon (_NET_WM_ICON)" grelk_icon

x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
w=$(awk '/Width:/ { print $NF }' <<<"$info")
h=$(awk '/Height:/ { print $NF }' <<<"$info")
want_x=$((wa_x + (wa_w - w) / 2))
want_y=$((wa_y + (wa_h - h) / 2))
echo "window: $x,$y ${w}x$h; centred on the work area: $want_x,$want_y"
near() { local d=$(($1 - $2)); [ "${d#-}" -le 3 ]; }
check "the window is centred on the work area" bash -c "$(declare -f near); near $x $want_x && near $y $want_y"

xdotool windowactivate --sync "$window"
check "the window manager activates the window" test "$(xdotool getactivewindow)" -eq "$((window))"
xdotool key Return
status=0
wait "$run" || status=$?
run=
check "Return ends the run command with exit code 0 (got $status)" test "$status" -eq 0
for _ in $(seq 50); do [ -z "$(prefix_processes)" ] && break; sleep 0.1; done
left=$(prefix_processes | tr '\n' ' ')
check "nothing of the run command's prefix is left running${left:+ (left: $left)}" test -z "$left"

[ "$failures" -eq 0 ] || { echo "--- run command's output"; cat "$tmp/run.log"; }
exit $((failures > 0))
