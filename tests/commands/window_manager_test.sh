#!/usr/bin/env bash
# The run command on a desktop with a real window manager, under each of openbox, metacity, icewm
# and fluxbox (or those named as arguments), each on a fresh private Xvfb of this test's own:
# never the display named by DISPLAY, since the test starts window managers and types keys.
# metacity prevents focus stealing, and icewm leaves a window that takes part in WM_TAKE_FOCUS
# without "Input" unfocused. Under each, the run command three times, at the desktop's scale of
# 96, 144 and 192 dpi, each published as desktops publish it (see scales below):
# - the run command says that Grelk is open; its window is listed by the window manager, has the
#   X focus, is not override-redirect, carries Grelk's icon at the system's icon size for that
#   scale (what the desktop shows of it minimized) and is centred on the work area;
# - its client size is the layout's at that scale, and every frame's plot area is filled with the
#   panel's blue and carries its plot, its lines one pixel wide (frame_plots.py);
# - its caption at first paint is active: at 96 dpi it equals docs/grelk.png's (Tahoma and Marlett
#   from the prefix);
# - its caption icon opens the system menu, Up and Return open the About box, laid out at the
#   scale and centred over the dialog, which has the keyboard (a Return typed closes it) and the
#   X focus where the window manager gives it;
# - the main window then has the X focus again and its caption, after that activation, equals the
#   one at first paint;
# - Return (at 96 dpi) or Esc ends the run command with exit code 0, and its prefix's wineserver
#   ends.
# Every wait is for a condition, with a bound from harness/bounds.txt; a failure names the
# condition that never came. The test command runs it once per window manager, side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/commands.sh"

managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=(openbox metacity icewm fluxbox)
# The run command's own settings in a prefix of this test's, so that it never waits for nor
# stops a Grelk that the developer runs on a desktop from this checkout, nor another window
# manager's test.
own_prefix "window_manager_$(IFS=_; echo "${managers[*]}")" desktop
test_prefix=$(realpath -m -- "$GRELK_WINEPREFIX")

# The scales, on a display whose X screen says 144 dpi: the scale, the X resources' Xft.dpi ("-":
# none), GRELK_DPI ("-": unset), and the key that ends Grelk.
scales=(
    '96  192 96 Return' # GRELK_DPI over the desktop's Xft.dpi: back to 96 by hand
    '144 -   -  Escape' # the X screen's resolution, with no Xft.dpi
    '192 192 -  Escape' # Xft.dpi, as desktops set it
)
# The layout at each scale, worked out by hand: the client size and each frame's client
# rectangle, in tests/commands/frame_plots.py (LAYOUTS).
frame_plots=(/usr/bin/python3 -s -B "$root/tests/commands/frame_plots.py")
# The About box's client size, its template's 235 x 55 dialog units mapped the same way
# (352.5 -> 353 and 89.4 -> 89; 528.8 -> 529 and 130.6 -> 131; 705 and 171.9 -> 172); and the
# system's icon size (SM_CXICON: 32 pixels at 96 dpi, scaled).
declare -A about_size=([96]='353 89' [144]='529 131' [192]='705 172')
declare -A icon_size=([96]=32 [144]=48 [192]=64)

failures=0
check() { # check WHAT CONDITION...
    local what=$1
    shift
    if "$@"; then echo "ok: [$wm$at] $what"; else echo "FAILED: [$wm$at] $what"; failures=$((failures + 1)); fi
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
wm= at= wm_pid= run= xvfb=
stop_run() {
    [ -n "$run" ] || return 0
    kill -TERM "$run" 2>/dev/null || true
    until_true "$(bound end)" run_ended || echo "[$wm] the run command did not end within $(bound end) s of TERM"
    wait "$run" 2>/dev/null || true
    run=
}
stop_wm() {
    [ -n "$wm_pid" ] || return 0
    kill "$wm_pid" 2>/dev/null || true
    until_true "$(bound end)" eval '! kill -0 "$wm_pid" 2>/dev/null' || kill -9 "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
}
stop_display() {
    [ -n "$xvfb" ] || return 0
    kill "$xvfb" 2>/dev/null || true
    until_true "$(bound end)" eval '! kill -0 "$xvfb" 2>/dev/null' || kill -9 "$xvfb" 2>/dev/null || true
    xvfb=
}
trap 'stop_run; stop_wm; stop_display; rm -rf "$tmp"; remove_own_prefix' EXIT

run_ended() { ! kill -0 "$run" 2>/dev/null; }
# A visible window whose title is exactly $1.
find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}
window_gone() { [ -z "$(find_window "$1")" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
# check_focus WINDOW WHAT: a check that WINDOW has the X focus (within the bound "window"); a
# failure also names the window that has it.
check_focus() {
    check_within "$(bound window)" "$2" has_focus "$1"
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
# carries_grelk_icon WINDOW SIZE: Grelk's icon, not Wine's: its images hold the panel's plot blue
# and the frame's brown; the first is SIZE x SIZE (the property starts with its width and height).
carries_grelk_icon() {
    local icon
    icon=$(xprop -id "$1" -notype 32x _NET_WM_ICON 2>/dev/null) || return 1
    grep -qi 0xff4696e6 <<<"$icon" && grep -qi 0xffc89664 <<<"$icon" &&
        [ "$(sed 's/^[^=]*= *//' <<<"$icon" | cut -d, -f1-2 | tr -d ' ')" = "$(printf '0x%x,0x%x' "$2" "$2")" ]
}
# The system menu: a visible override-redirect window of Grelk's beside its main window.
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --classname '^grelk\.exe$' 2>/dev/null); do
        [ "$w" != "$window" ] && xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
# The window's geometry from xwininfo: "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# The dialog's client size as Grelk's process has it, "WIDTH HEIGHT" (printed with a CR LF).
client_size_of_grelk() {
    env WINEPREFIX="$test_prefix" setarch x86_64 -R "$WINE64" "$GRELK_BUILD/win/tools/grelkctl.exe" client-size 2>/dev/null |
        tr -d '\r'
}
# caption_as WINDOW EXPECTED ROWS: whether the window's top ROWS (the frame's top edge and the
# caption) show what the image EXPECTED shows.
caption_as() {
    local differ
    import -window "$1" -crop "${w}x$3+0+0" +repage "$tmp/caption.png" 2>/dev/null &&
        differ=$(compare -metric AE "$tmp/caption.png" "$2" null: 2>&1) && [ "$differ" = 0 ]
}
# pixel_as WINDOW X Y EXPECTED: whether the window's pixel at X,Y is the one image EXPECTED shows.
pixel_as() {
    local differ
    import -window "$1" -crop "1x1+$2+$3" +repage "$tmp/pixel.png" 2>/dev/null &&
        differ=$(compare -metric AE "$tmp/pixel.png" "$4" null: 2>&1) && [ "$differ" = 0 ]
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
    if ! until_true "$(bound start)" wm_up; then
        cat "$tmp/$wm.log"
        echo "FAILED: [$wm] the window manager names itself and publishes its work area (within $(bound start) s)"
        failures=$((failures + 1))
        return 1
    fi
}

test_under_wm() {
    # A fresh display for each window manager, nothing left from the one before, with room for the
    # dialog at 192 dpi and the X screen's resolution at 144.
    start_xvfb -screen 0 3200x2400x24 -dpi 144
    xvfb=$XVFB_PID
    start_wm || return 0
    local wa_x wa_y wa_w wa_h scale
    read -r wa_x wa_y wa_w wa_h < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
    echo "[$wm] $(wmctrl -m | head -n1); work area: $wa_x,$wa_y ${wa_w}x$wa_h"
    for scale in "${scales[@]}"; do
        run_at_scale $scale
        stop_run
    done
    at=
}

# run_at_scale DPI XFT_DPI GRELK_DPI END_KEY: one run of the run command, as described at the top.
run_at_scale() {
    local dpi=$1 xft=$2 setting=$3 end_key=$4 failed_before=$failures
    at=", $dpi dpi"
    if [ "$xft" = - ]; then
        xrdb -remove
    else
        echo "Xft.dpi: $xft" | xrdb -nocpp -load -
    fi
    # The run command as a user starts it with a display (it builds nothing new here; a first
    # run creates the prefix). It says that Grelk is open once the screen shows the caption active.
    local log=$tmp/run-$wm-$dpi.log
    : >"$log" # read before the run command has written to it
    if [ "$setting" = - ]; then
        env -u GRELK_DPI "$root/scripts/run.sh" >>"$log" 2>&1 &
    else
        GRELK_DPI=$setting "$root/scripts/run.sh" >>"$log" 2>&1 &
    fi
    run=$!
    says_open() { grep -q '^== Grelk is open on ' "$log"; }
    until_true "$(bound step)" eval 'says_open || run_ended' || true
    check "the run command says that Grelk is open (within $(bound step) s)" says_open
    window=
    listed() { window=$(wmctrl -l | awk '/ Grelk$/ { print $1; exit }'); [ -n "$window" ]; }
    says_open && check_within "$(bound window)" "the window manager lists Grelk's window" listed
    if [ -z "$window" ]; then
        cat "$log"
        return 0
    fi
    check_focus "$window" "the window has the X focus"

    local x y w h want_x want_y
    check "the window is not override-redirect" \
        grep -q 'Override Redirect State: no' <<<"$(xwininfo -id "$window")"
    check "the window carries Grelk's icon (_NET_WM_ICON) at ${icon_size[$dpi]} x ${icon_size[$dpi]}" \
        carries_grelk_icon "$window" "${icon_size[$dpi]}"
    read -r x y w h < <(geometry "$window")
    want_x=$((wa_x + (wa_w - w) / 2))
    want_y=$((wa_y + (wa_h - h) / 2))
    check "the window (${w}x$h at $x,$y) is centred on the work area (at $want_x,$want_y)" \
        test "$x,$y" = "$want_x,$want_y"

    # The client area at the scale: its size, and where it lies in the window (Wine's frame is
    # as wide on the left, right and bottom; the caption is above).
    local client want cw ch border caption_rows
    want=$("${frame_plots[@]}" client-size "$dpi")
    client=$(client_size_of_grelk) || true
    check "the client area ($client) is the layout's at $dpi dpi ($want)" test "$client" = "$want"
    read -r cw ch <<<"$want"
    border=$(((w - cw) / 2))
    caption_rows=$((h - ch - border)) # the frame's top edge and the caption
    import -window "$window" "$tmp/window.png" 2>/dev/null || true
    local plots
    plots=$("${frame_plots[@]}" "$tmp/window.png" "$border" "$caption_rows" "$dpi" 2>&1) || true
    sed 's/^/   /' <<<"$plots"
    check "every frame's plot area is filled and carries its plot, its lines one pixel wide" \
        eval '! grep -qv "^ok: " <<<"$plots" && [ -n "$plots" ]'

    # At first paint the caption is active: its first pixel in docs/grelk.png's active caption
    # colour; at 96 dpi it is docs/grelk.png's, drawn with the prefix's fonts.
    convert "$root/docs/grelk.png" -crop "1x1+$border+$border" +repage "$tmp/active.png"
    check_within "$(bound paint)" "the caption at first paint is drawn active" \
        pixel_as "$window" "$border" "$border" "$tmp/active.png"
    # Row for row only under the Wine that drew docs/grelk.png: another draws a caption of its own
    # height (tools/screenshot.py).
    if [ "$dpi" = 96 ] && python3 "$root/tools/screenshot.py" drawn-here >/dev/null; then
        convert "$root/docs/grelk.png" -crop "${w}x$caption_rows+0+0" +repage "$tmp/caption-docs.png"
        check_within "$(bound paint)" "the caption at first paint equals docs/grelk.png's" \
            caption_as "$window" "$tmp/caption-docs.png" "$caption_rows"
    fi
    import -window "$window" -crop "${w}x$caption_rows+0+0" +repage "$tmp/caption-first.png"

    # The keyboard path: the caption icon (in the middle of the caption's left square) opens the
    # system menu, Up picks its last entry (About), Return opens the About box.
    local icon=$((border + (caption_rows - border) / 2))
    xdotool mousemove --window "$window" "$icon" "$icon" click 1 || true
    check_within "$(bound window)" "the caption icon opens the system menu" menu_open
    press "$window" Up
    press "$window" Return
    local about=
    about_shown() { about=$(find_window 'About Grelk'); [ -n "$about" ]; }
    check_within "$(bound window)" "Up and Return open the About box" about_shown
    if [ -n "$about" ]; then
        local ax ay aw ah acw ach
        read -r ax ay aw ah < <(geometry "$about")
        # Its frame and caption are the main window's.
        read -r acw ach <<<"${about_size[$dpi]}"
        check "the About box (${aw}x$ah) is laid out at $dpi dpi (client ${acw}x$ach)" \
            test "$aw,$ah" = "$((acw + 2 * border)),$((ach + caption_rows + border))"
        # Centres compared doubled, so that a half pixel of the rounding is a whole one.
        check "the About box (${aw}x$ah at $ax,$ay) is centred over the dialog" \
            test $(((2 * ax + aw) - (2 * x + w))) -ge -1 -a $(((2 * ax + aw) - (2 * x + w))) -le 1 \
            -a $(((2 * ay + ah) - (2 * y + h))) -ge -1 -a $(((2 * ay + ah) - (2 * y + h))) -le 1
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
        check_within "$(bound window)" "Return typed on the keyboard closes the About box" window_gone 'About Grelk'
        check_focus "$window" "the main window has the X focus again"
        check_within "$(bound paint)" "the caption after that activation equals the caption at first paint" \
            caption_as "$window" "$tmp/caption-first.png" "$caption_rows"
    fi

    press "$window" "$end_key"
    check_within "$(bound end)" "$end_key ends the run command" run_ended
    local status=0
    if run_ended; then wait "$run" || status=$?; run=; fi
    check "the run command ends with exit code 0 (got $status)" test "$status" -eq 0
    # Every Wine process of the prefix is a client of its wineserver, which ends with the last.
    check "nothing of the run command's prefix is left running (its wineserver ends within $(bound end) s)" \
        timeout "$(bound end)" env WINEPREFIX="$test_prefix" "$WINESERVER" -w
    [ "$failures" -eq "$failed_before" ] || { echo "--- [$wm$at] run command's output"; cat "$log"; }
}

for wm in "${managers[@]}"; do
    test_under_wm
    stop_run
    stop_wm
    stop_display
done
exit $((failures > 0))
