# What the shell tests of the commands share: the checkout, the build folder as the commands find
# it, Wine's server, and a private Xvfb of the test's own. Source it; it defines variables and
# functions only.
GRELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# As the commands' driver finds it (scripts/grelkcmd/paths.py): absolute, whatever the caller gave.
GRELK_BUILD=$(realpath -m -- "${GRELK_BUILD:-$GRELK_ROOT/build}")
# The window-manager test's own prefix, named once.
GRELK_WM_TEST_PREFIX=$GRELK_BUILD/wineprefix-wm-test
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export LC_ALL=C.UTF-8

# start_xvfb [SCREEN-OPTION...]: a private X server on a free display, with the screen options
# given (default: -screen 0 1600x1200x24); exports DISPLAY, and XVFB_PID is its PID. Fails, with
# Xvfb's output, if it names no display within 10 s.
start_xvfb() {
    local fifo log screen=(-screen 0 1600x1200x24)
    [ $# -eq 0 ] || screen=("$@")
    fifo=$(mktemp -u)
    log=$(mktemp)
    mkfifo "$fifo"
    Xvfb -displayfd 3 "${screen[@]}" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
    XVFB_PID=$!
    local display=
    read -r -t 10 display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "Xvfb did not start within 10 s; its output:"
        cat "$log"
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
    export DISPLAY=:$display
}

# stop_xvfb: stops the Xvfb that start_xvfb started.
stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] || return 0
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}
