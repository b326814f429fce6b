# What the shell tests of the commands share: the checkout, the build folder as the commands find
# it, Wine's server, the bounds of their waits, a Wine prefix and a private Xvfb of the test's own.
# Source it; it defines variables and functions only.
GRELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# As the commands' driver finds it (scripts/grelkcmd/paths.py): absolute, whatever the caller gave.
GRELK_BUILD=$(realpath -m -- "${GRELK_BUILD:-$GRELK_ROOT/build}")
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export LC_ALL=C.UTF-8

# bound NAME: the bound NAME of harness/bounds.txt, in seconds.
bound() {
    awk -v name="$1" '$1 == name { print $2; found = 1 } END { exit !found }' "$GRELK_ROOT/harness/bounds.txt"
}

# own_prefix NAME [desktop]: makes $GRELK_BUILD/command-tests/NAME anew, with a Wine prefix of the
# test's own in it copied from one the test command made for the tests (wineprefix-seed, or with
# "desktop" wineprefix-seed-desktop, which has the run command's settings on a desktop), so that
# no test makes a prefix (where there is no copy to take, the run command makes it); sets
# TEST_FOLDER to that folder, removed again by remove_own_prefix, and exports GRELK_WINEPREFIX.
own_prefix() {
    local seed=$GRELK_BUILD/wineprefix-seed${2:+-$2}
    TEST_FOLDER=$GRELK_BUILD/command-tests/$1
    rm -rf "$TEST_FOLDER"
    mkdir -p "$TEST_FOLDER"
    export GRELK_WINEPREFIX=$TEST_FOLDER/wineprefix
    if [ -f "$seed/.grelk-ready" ]; then
        cp -a --reflink=auto "$seed" "$GRELK_WINEPREFIX"
    fi
}

# remove_own_prefix: removes the folder of own_prefix once nothing serves its prefix any more.
remove_own_prefix() {
    [ -n "${TEST_FOLDER:-}" ] || return 0
    timeout "$(bound end)" env WINEPREFIX="$GRELK_WINEPREFIX" "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$TEST_FOLDER"
}

# start_xvfb [SCREEN-OPTION...]: a private X server on a free display, with the screen options
# given (default: -screen 0 1600x1200x24); exports DISPLAY, and XVFB_PID is its PID. Fails, with
# Xvfb's output, if it names no display within the bound "start".
start_xvfb() {
    local fifo log screen=(-screen 0 1600x1200x24)
    [ $# -eq 0 ] || screen=("$@")
    fifo=$(mktemp -u)
    log=$(mktemp)
    mkfifo "$fifo"
    Xvfb -displayfd 3 "${screen[@]}" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
    XVFB_PID=$!
    local display=
    read -r -t "$(bound start)" display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "Xvfb did not start within $(bound start) s; its output:"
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
