#!/usr/bin/env bash
# The run command on a desktop with a real window manager, under each of openbox, metacity, icewm
# and fluxbox (or those named as arguments), each on a fresh private Xvfb of this test's own:
# never the display named by DISPLAY, since the test starts window managers and types keys.
# metacity prevents focus stealing, and icewm leaves a window that takes part in WM_TAKE_FOCUS
# without "Input" unfocused. Under each:
# - the run command says that Grelk is open; its window is listed by the window manager, has the
#   X focus, is not override-redirect, carries Grelk's icon and is centred on the work area;
# - its caption at first paint equals docs/grelk.png's (active, Tahoma and Marlett from the prefix);
# - its caption icon opens the system menu, Up and Return open the About box, which has the
#   keyboard (a Return typed closes it) and the X focus where the window manager gives it;
# - the main window then has the X focus again and its caption, after that activation, equals the
#   one at first paint;
# - Return ends the run command with exit code 0, and its prefix's wineserver ends.
# Every wait is for a condition, with a deadline; a failure names the condition that never came.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"

# The run command's own settings in a prefix of this test's, so that it never waits for nor
# stops a Grelk that the developer runs on a desktop from this checkout.
export GRELK_WINEPREFIX=$GRELK_WM_TEST_PREFIX
test_prefix=$(realpath -m -- "$GRELK_WINEPREFIX")
managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=(openbox metacity icewm fluxbox)
# The frame's top edge and the caption above the client area (their height is Wine's own: 22 rows
# under Wine 8, 29 under Wine 10), measured from the window's size once it shows.
caption_rows=

failures=0
check() { # check WHAT CONDITION...
    local what=$1
    shift
    if "$@"; then echo "ok: [$wm] $what"; else echo "FAILED: [$wm] $what"; failures=$((failures + 1)); fi
}
# until_true SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds or SECONDS have passed.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
# check_within SECONDS WHAT COMMAND...: a check whose condition may take up to SECONDS to come.
check_within() {
    local seconds=$1 what=$2
    shift 2
    check "$what (within $seconds s)" until_true "$seconds" "$@"
}

tmp=$(mktemp -d)
wm= wm_pid= run= xvfb=
stop_run() {
    [ -n "$run" ] || return 0
    kill -TERM "$run" 2>/dev/null || true
    until_true 10 run_ended || echo "[$wm] the run command did not end within 10 s of TERM"
    wait "$run" 2>/dev/null || true
    run=
}
stop_wm() {
    [ -n "$wm_pid" ] || return 0
    kill "$wm_pid" 2>/dev/null || true
    until_true 5 eval '! kill -0 "$wm_pid" 2>/dev/null' || kill -9 "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
}
stop_display() {
    [ -n "$xvfb" ] || return 0
    kill "$xvfb" 2>/dev/null || true
    until_true 5 eval '! kill -0 "$xvfb" 2>/dev/null' || kill -9 "$xvfb" 2>/dev/null || true
    xvfb=
}
trap 'stop_run; stop_wm; stop_display; rm -rf "$tmp"' EXIT

run_ended() { ! kill -0 "$run" 2>/dev/null; }
# A visible window whose title is exactly $1.
find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}
window_gone() { [ -z "$(find_window "$1")" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
# check_focus WINDOW WHAT: a check that WINDOW has the X focus within 5 s; a failure also names
# the window that has it.
check_focus() {
    check_within 5 "$2" has_focus "$1"
    has_focus "$1" && return 0
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 0
    echo "   the X focus is on $focus \"$(xdotool getwindowname "$focus" 2>/dev/null || true)\""
}
# press WINDOW KEY: a key for that window (through XTEST while it has the focus). A key that closes
# its window on the press finds no window for its release, and X would hold the key down and
# repeat it into the next window: the release goes through XTEST once more.
press() {
    xdotool key --window "$1" "$2" 2>/dev/null || true
    xdotool keyup "$2" 2>/dev/null || true
}
# Grelk's icon, not Wine's: its images hold the panel's plot blue and the frame's brown.
carries_grelk_icon() {
    local icon
    icon=$(xprop -id "$1" -notype 32x _NET_WM_ICON 2>/dev/null) || return 1
    grep -qi 0xff4696e6 <<<"$icon" && grep -qi 0xffc89664 <<<"$icon"
}
# The system menu: a visible override-redirect window of Grelk's beside its main window.
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --classname '^grelk\.exe$' 2>/dev/null); do
        [ "$w" != "$window" ] && xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
# caption_as WINDOW EXPECTED: whether the window's caption rows show what the image EXPECTED shows.
caption_as() {
    local differ
    import -window "$1" -crop "${w}x$caption_rows+0+0" +repage "$tmp/caption.png" 2>/dev/null &&
        differ=$(compare -metric AE "$tmp/caption.png" "$2" null: 2>&1) && [ "$differ" = 0 ]
}

# caption_colour WINDOW COLOUR: whether the window's caption, as caption_as reads it, shows COLOUR
# at its first pixel inside the frame.
caption_colour() {
    import -window "$1" -crop "${w}x$caption_rows+0+0" +repage "$tmp/caption.png" 2>/dev/null &&
        [ "$(convert "$tmp/caption.png" -format '%[pixel:p{3,3}]' info:)" = "$2" ]
}

# Each window manager with its home, settings and logs in the test's folder. openbox gets a 40 px
# top and a 100 px left margin, so that its work area differs from the screen; icewm's taskbar and
# fluxbox's toolbar shorten theirs.
start_wm() {
    local home=$tmp/home-$wm
    mkdir -p "$home"
    case $wm in
        openbox)
            sed -e 's|<top>0</top>|<top>40</top>|' -e 's|<left>0</left>|<left>100</left>|' \
                /etc/xdg/openbox/rc.xml >"$home/rc.xml"
            set -- openbox --sm-disable --config-file "$home/rc.xml" ;;
        metacity) set -- metacity --sm-disable ;;
        icewm) set -- icewm ;;
        fluxbox) set -- fluxbox ;;
        *) echo "unknown window manager: $wm"; return 1 ;;
    esac
    HOME=$home XDG_CONFIG_HOME=$home/.config GSETTINGS_BACKEND=memory "$@" >"$tmp/$wm.log" 2>&1 &
    wm_pid=$!
    # Up once it names itself and publishes its work area (a fresh display has neither before).
    wm_up() {
        kill -0 "$wm_pid" 2>/dev/null && wmctrl -m >/dev/null 2>&1 &&
            xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = '
    }
    if ! until_true 10 wm_up; then
        cat "$tmp/$wm.log"
        echo "FAILED: [$wm] the window manager names itself and publishes its work area (within 10 s)"
        failures=$((failures + 1))
        return 1
    fi
}

test_under_wm() {
    start_xvfb # a fresh display for each window manager: nothing left from the one before
    xvfb=$XVFB_PID
    start_wm || return 0
    local wa_x wa_y wa_w wa_h
    read -r wa_x wa_y wa_w wa_h < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
    echo "[$wm] $(wmctrl -m | head -n1); work area: $wa_x,$wa_y ${wa_w}x$wa_h"

    # The run command as a user starts it with a display (it builds nothing new here; a first
    # run creates the prefix). It says that Grelk is open once the screen shows the caption active.
    local log=$tmp/run-$wm.log
    : >"$log" # read before the run command has written to it
    "$root/scripts/run.sh" >>"$log" 2>&1 &
    run=$!
    says_open() { grep -q '^== Grelk is open on ' "$log"; }
    until_true 300 eval 'says_open || run_ended' || true
    check "the run command says that Grelk is open (within 300 s)" says_open
    window=
    listed() { window=$(wmctrl -l | awk '/ Grelk$/ { print $1; exit }'); [ -n "$window" ]; }
    says_open && check_within 10 "the window manager lists Grelk's window" listed
    if [ -z "$window" ]; then
        cat "$log"
        return 0
    fi
    check_focus "$window" "the window has the X focus"

    local info x y w h want_x want_y
    info=$(xwininfo -id "$window")
    check "the window is not override-redirect" grep -q 'Override Redirect State: no' <<<"$info"
    check "the window carries Grelk's icon (_NET_WM_ICON)" carries_grelk_icon "$window"
    x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    w=$(awk '/Width:/ { print $NF }' <<<"$info")
    h=$(awk '/Height:/ { print $NF }' <<<"$info")
    want_x=$((wa_x + (wa_w - w) / 2))
    want_y=$((wa_y + (wa_h - h) / 2))
    check "the window (${w}x$h at $x,$y) is centred on the work area (at $want_x,$want_y)" \
        test "$x,$y" = "$want_x,$want_y"

    caption_rows=$(python3 "$root/tools/screenshot.py" caption-rows "$w" "$h")
    # At first paint the caption is active and drawn with the prefix's fonts, as in docs/grelk.png:
    # under the Wine that drew it, row for row; under another, whose caption has another height,
    # its first pixel has the colour of docs/grelk.png's active caption.
    if python3 "$root/tools/screenshot.py" drawn-here >/dev/null; then
        convert "$root/docs/grelk.png" -crop "${w}x$caption_rows+0+0" +repage "$tmp/caption-docs.png"
        check_within 5 "the caption at first paint equals docs/grelk.png's" \
            caption_as "$window" "$tmp/caption-docs.png"
    else
        active=$(convert "$root/docs/grelk.png" -format '%[pixel:p{3,3}]' info:)
        check_within 5 "the caption at first paint is active ($active as in docs/grelk.png)" \
            caption_colour "$window" "$active"
    fi
    cp "$tmp/caption.png" "$tmp/caption-first.png"

    # The keyboard path: the caption icon opens the system menu, Up picks its last entry (About),
    # Return opens the About box.
    xdotool mousemove --window "$window" 11 10 click 1 || true
    check_within 5 "the caption icon opens the system menu" menu_open
    press "$window" Up
    press "$window" Return
    local about=
    about_shown() { about=$(find_window 'About Grelk'); [ -n "$about" ]; }
    check_within 10 "Up and Return open the About box" about_shown
    if [ -n "$about" ]; then
        # Who holds the X focus meanwhile. openbox leaves it on the main window: Wine marks a
        # disabled window (the About box's owner) as taking no input, and without WM_TAKE_FOCUS
        # (UseTakeFocus=N, which the first window's focus needs under icewm) openbox does not take
        # the focus from such a window. The keys typed still reach the About box: Wine hands the
        # keyboard to its own focus window, whichever of Grelk's X windows has the X focus.
        local holder=$about holder_name="the About box"
        case $wm in openbox) holder=$window holder_name="the main window" ;; esac
        check_focus "$holder" "$holder_name has the X focus while the About box is open"
        # Typed, not sent to a window: the key goes wherever the X focus is.
        xdotool key Return
        check_within 10 "Return typed on the keyboard closes the About box" window_gone 'About Grelk'
        check_focus "$window" "the main window has the X focus again"
        check_within 5 "the caption after that activation equals the caption at first paint" \
            caption_as "$window" "$tmp/caption-first.png"
    fi

    press "$window" Return
    check_within 30 "Return ends the run command" run_ended
    local status=0
    if run_ended; then wait "$run" || status=$?; run=; fi
    check "the run command ends with exit code 0 (got $status)" test "$status" -eq 0
    # Every Wine process of the prefix is a client of its wineserver, which ends with the last.
    check "nothing of the run command's prefix is left running (its wineserver ends within 10 s)" \
        timeout 10 env WINEPREFIX="$test_prefix" "$WINESERVER" -w
    [ "$failures" -eq 0 ] || { echo "--- [$wm] run command's output"; cat "$log"; }
}

for wm in "${managers[@]}"; do
    test_under_wm
    stop_run
    stop_wm
    stop_display
done
exit $((failures > 0))
