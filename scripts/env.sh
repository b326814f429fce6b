# Shared setup for the commands: packages, builds, the Wine prefix, a private Xvfb, and stopping
# what a command started. Source it once the arguments are read; it defines variables and
# functions only. The logic that shell should not hold (which processes serve a prefix, what a
# prefix's registry holds) is in tools/grelkenv.py.

GRELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$GRELK_ROOT/scripts/packages.sh"
# Absolute, whatever the caller gave: Wine rejects a relative WINEPREFIX.
GRELK_BUILD=$(realpath -m -- "${GRELK_BUILD:-$GRELK_ROOT/build}")
WIN_BUILD=$GRELK_BUILD/win
NATIVE_BUILD=$GRELK_BUILD/native
# GRELK_WINEPREFIX puts the Wine prefix elsewhere (the tests that start the run command use it).
[ -n "${GRELK_WINEPREFIX:-}" ] && GRELK_WINEPREFIX=$(realpath -m -- "$GRELK_WINEPREFIX")
export WINEPREFIX=${GRELK_WINEPREFIX:-$GRELK_BUILD/wineprefix}
# The window-manager test's own prefix, named once.
GRELK_WM_TEST_PREFIX=$GRELK_BUILD/wineprefix-wm-test
export WINEDEBUG=${WINEDEBUG:--all,err+module}
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine finds a program by its Unix path only in a UTF-8 locale: without one, a checkout in a
# folder named with a letter outside ASCII ("grelk ü") fails with c0000135. C.UTF-8 whatever the
# caller's, so that Wine's own texts (the message boxes' buttons) are the ones the tests expect.
export LC_ALL=C.UTF-8
unset LANGUAGE
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
# Python's byte-code caches would land in the source tree (bench/__pycache__).
export PYTHONDONTWRITEBYTECODE=1

say() { printf '== %s\n' "$*" >&2; }

# stage WHAT: says what the command does now; an interrupt names it.
stage() {
    GRELK_STAGE=$1
    say "$1"
}

fail() {
    say "$@"
    exit 1
}

grelkenv() { step python3 "$GRELK_ROOT/tools/grelkenv.py" "$@"; }

# Installs the Debian packages that are missing; a no-op once they are all there.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            say "missing Debian packages: ${missing[*]}"
            say "run as root: apt-get update && apt-get install --no-install-recommends ${missing[*]}"
            say "(or run this command as root, or where sudo is installed)"
            return 1
        fi
        sudo=sudo
    fi
    say "installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# --- Processes -------------------------------------------------------------------------------
# Everything a command starts runs in a session of its own (spawn): a Ctrl+C at the terminal
# reaches the command's shell alone, which then stops the rest in order (stop_started) and ends
# with 130, instead of every process taking the signal half-way on its own (Wine's console
# programs end with 0 on it, Xvfb goes away under xdotool). The kernel kills each one when the
# shell that started it dies, so a kill -9 of the command leaves none of them behind either.
# Wine's own processes are stopped with the prefix's wineserver (wineserver -k acts on the
# prefix that WINEPREFIX names and no other).
GRELK_STARTED=() # the process groups this command started

# Whether the process PID, started by this shell, still runs: the shell's own table of its jobs,
# so never another process that took the PID of one that ended.
running() {
    local pid
    for pid in $(jobs -rp); do [ "$pid" = "$1" ] && return 0; done
    return 1
}

# The command's own temporary folder, for logs and the like; stop_started removes it.
make_tmp() {
    [ -z "${GRELK_TMP:-}" ] || return 0
    GRELK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/grelk.XXXXXX")
    GRELK_SETUP_LOG=$GRELK_TMP/setup.log
    : >"$GRELK_SETUP_LOG"
}

# spawn CMD...: starts CMD in the background as described above, without this command's lock
# descriptors (a process left behind must never keep a lock held); SPAWNED is its PID, which is
# also its process group's.
spawn() {
    (
        local fd
        for fd in ${GRELK_BUILD_LOCK_FD:-} ${GRELK_PREFIX_LOCK_FD:-}; do eval "exec $fd>&-"; done
        exec setsid setpriv --pdeathsig KILL -- "$@"
    ) &
    SPAWNED=$!
    GRELK_STARTED+=("$SPAWNED")
    # Its group exists once setsid has run; until then it could be neither stopped by group nor
    # kept from a Ctrl+C.
    until kill -0 -- "-$SPAWNED" 2>/dev/null; do
        running "$SPAWNED" || break
        sleep 0.01
    done
}

# step CMD...: runs CMD as spawn does and waits for it; returns its exit status. An interrupt
# ends the wait at once, and the command then stops CMD with the rest.
step() {
    spawn "$@"
    local status=0
    wait "$SPAWNED" || status=$?
    return "$status"
}

# logged WHAT CMD...: a step of the prefix's set-up, its output kept in the set-up log; if it
# fails, says what failed, with its exit status, its output and the free space where the prefix
# is (a full disk shows there, and often nowhere else), and returns 1.
logged() {
    local what=$1 status=0 from
    shift
    from=$(($(wc -c <"$GRELK_SETUP_LOG") + 1))
    printf '$ %s\n' "$*" >>"$GRELK_SETUP_LOG"
    step "$@" >>"$GRELK_SETUP_LOG" 2>&1 || status=$?
    [ "$status" -eq 0 ] && return 0
    say "$what failed (exit status $status); its output:"
    setup_report "$from"
    return 1
}

# setup_report FROM: the set-up log from byte FROM on (its last 40 lines), and the free space
# where the prefix is.
setup_report() {
    tail -c "+$1" "$GRELK_SETUP_LOG" | tail -n 40 | sed 's/^/   /' >&2
    say "the file system of $WINEPREFIX:"
    df -h "$WINEPREFIX" 2>&1 | sed 's/^/   /' >&2
}

# Stops the process groups this command started that still run, the last started first (a client
# before its X server): TERM, then KILL for one still there after 5 s.
stop_groups() {
    local i pid
    for ((i = ${#GRELK_STARTED[@]} - 1; i >= 0; i--)); do
        pid=${GRELK_STARTED[i]}
        running "$pid" && kill -TERM -- "-$pid" 2>/dev/null
        for _ in $(seq 50); do
            running "$pid" || break
            sleep 0.1
        done
        running "$pid" && kill -KILL -- "-$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
    done
    GRELK_STARTED=()
}

# The EXIT trap: stops what this command started, and nothing else. Its own processes first, the
# last started first; then, if it ran Wine, every process of its prefix's wineserver, and whatever
# else still serves its prefix (processes of a wineserver that ended) while it still holds the
# prefix's lock. Runs under set -e: nothing here may fail.
stop_started() {
    trap '' INT TERM HUP # a second Ctrl+C must not cut the stopping short
    exec 2>/dev/null     # nor the shell's reports of the processes it stops reach the terminal
    stop_groups || true
    if [ -n "${GRELK_WINE_STARTED:-}" ]; then
        "$WINESERVER" -k || true
        grelkenv stop "$WINEPREFIX" >/dev/null || true
        GRELK_WINE_STARTED=
    fi
    # The prefix's lock file names the last command that held it until that one ends cleanly.
    if [ -n "${GRELK_PREFIX_LOCK_FD:-}" ]; then : >"$WINEPREFIX.lock" || true; fi
    if [ -n "${GRELK_TMP:-}" ]; then rm -rf "$GRELK_TMP" || true; fi
    GRELK_TMP=
    # Last, once what it stopped has had its say, on the command's own standard error.
    if [ -n "${GRELK_INTERRUPTED:-}" ]; then
        say "interrupted by $GRELK_INTERRUPTED; everything this command started is stopped" \
            2>&"$GRELK_STDERR" || true
    fi
}

# The interrupt traps: INT, TERM or HUP end the command with 130, 143 or 129; the EXIT trap then
# stops everything it started and says what was interrupted.
interrupted() {
    trap '' INT TERM HUP
    GRELK_INTERRUPTED="$1${GRELK_STAGE:+ while $GRELK_STAGE}"
    exit "$2"
}

# Sets the traps; every command calls it before it starts anything.
trap_signals() {
    exec {GRELK_STDERR}>&2
    trap stop_started EXIT
    trap 'interrupted SIGINT 130' INT
    trap 'interrupted SIGTERM 143' TERM
    trap 'interrupted SIGHUP 129' HUP
}

# --- Locks -----------------------------------------------------------------------------------
# One command at a time per build folder and per Wine prefix, with flock:
# - every command holds its build folder's lock (taken by the first build_* call) until it ends,
#   except the run command on a desktop, which lets it go once the build is done;
# - every command that runs Wine holds its prefix's lock (taken by ensure_prefix);
# - a second command waits for the first, says so, and gives up after GRELK_LOCK_SECONDS.
# A command started beneath one that holds the build folder (the test command's tests start run
# commands in the same checkout) uses that build as its ancestor made it, neither building nor
# taking the lock, which the ancestor keeps until it ends; such commands run Wine in prefixes of
# their own (GRELK_WINEPREFIX), which they lock.
GRELK_LOCK_SECONDS=${GRELK_LOCK_SECONDS:-900}

# take_lock VAR FILE WHAT: holds FILE's lock on a descriptor named in VAR, waiting if need be. The
# file names the command holding it; GRELK_LOCK_LEFT is what it named before, which is empty
# unless the last holder ended without stop_started.
take_lock() {
    local var=$1 file=$2 what=$3 fd holder
    mkdir -p "$(dirname "$file")"
    exec {fd}<>"$file"
    if ! flock -n "$fd"; then
        holder=$(head -n1 "$file" 2>/dev/null || true)
        say "waiting for $what: another command holds it (${holder:-unknown}); waiting up to $GRELK_LOCK_SECONDS s"
        if ! flock -w "$GRELK_LOCK_SECONDS" "$fd"; then
            eval "exec $fd>&-"
            say "gave up after $GRELK_LOCK_SECONDS s: $what is still in use (${holder:-unknown})."
            say "Run the command again once that one has ended, or give it another build folder"
            say "(GRELK_BUILD=...); GRELK_LOCK_SECONDS sets how long to wait."
            return 1
        fi
        say "$what is free now"
    fi
    GRELK_LOCK_LEFT=$(head -n1 "$file" 2>/dev/null || true)
    printf -v "$var" %s "$fd"
    local holding
    holding=$(printf 'pid %s, %s, since %s' "$$" "${0##*/}" "$(date '+%F %T')")
    if ! echo "$holding" >"$file" 2>/dev/null; then
        say "cannot write to $file (is its disk full?):"
        df -h "$file" 2>&1 | sed 's/^/   /' >&2
        return 1
    fi
}

# Whether a command that started this one holds the build folder.
build_held_above() {
    [ -z "${GRELK_BUILD_LOCK_FD:-}" ] && [ "${GRELK_BUILD_HELD:-}" = "$GRELK_BUILD" ]
}

hold_build_lock() {
    [ -n "${GRELK_BUILD_LOCK_FD:-}" ] || build_held_above && return 0
    take_lock GRELK_BUILD_LOCK_FD "$GRELK_BUILD/.lock" "the build folder $GRELK_BUILD"
    export GRELK_BUILD_HELD=$GRELK_BUILD
}

release_build_lock() {
    [ -n "${GRELK_BUILD_LOCK_FD:-}" ] || return 0
    eval "exec $GRELK_BUILD_LOCK_FD>&-"
    GRELK_BUILD_LOCK_FD=
    unset GRELK_BUILD_HELD
}

hold_prefix_lock() {
    [ "${GRELK_PREFIX_LOCKED:-}" = "$WINEPREFIX" ] && return 0
    take_lock GRELK_PREFIX_LOCK_FD "$WINEPREFIX.lock" "the Wine prefix $WINEPREFIX"
    GRELK_PREFIX_LOCKED=$WINEPREFIX
    GRELK_PREFIX_LEFT=$GRELK_LOCK_LEFT
}

# --- Builds ----------------------------------------------------------------------------------

# cmake_build WHAT FOLDER CMAKE-ARGUMENTS... -- BUILD-ARGUMENTS...: configures FOLDER once, then
# builds; nothing if the command that started this one holds the build folder, and so built it.
cmake_build() {
    local what=$1 folder=$2 configure=()
    shift 2
    while [ "$1" != -- ]; do configure+=("$1"); shift; done
    shift
    build_held_above && return 0
    hold_build_lock
    stage "$what"
    if [ ! -f "$folder/build.ninja" ]; then
        step cmake -B "$folder" -G Ninja "${configure[@]}" >/dev/null
    fi
    step cmake --build "$folder" "$@" >&2
}

build_win() {
    cmake_build "building Grelk" "$WIN_BUILD" -S "$GRELK_ROOT" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" -- "$@"
}

build_native() {
    CC=clang CXX=clang++ cmake_build "building the plotting maths natively with sanitizers" \
        "$NATIVE_BUILD" -S "$GRELK_ROOT/tests/native" -DCMAKE_BUILD_TYPE=Debug -- "$@"
}

# A second Windows build for the unit tests, every file compiled with UndefinedBehaviorSanitizer
# in trap mode (MinGW has no sanitizer runtime): a failed check stops the test at once with an
# illegal instruction, whose address x86_64-w64-mingw32-addr2line -e <test>.exe <address> turns
# into a source line. Only the suites below are built there; Grelk.exe and the benchmarks come
# from WIN_BUILD and carry no checks.
WIN_CHECKED_BUILD=$GRELK_BUILD/win-ubsan
UBSAN_TRAP_FLAGS="-fsanitize=undefined -fsanitize-undefined-trap-on-error -fsanitize=float-cast-overflow -g"
CHECKED_SUITES=(plot_math_tests graph_tests hostile_data_tests plot_pixels_tests demo_plots_tests
                out_of_memory_tests app_tests)

build_win_checked() {
    cmake_build "building the unit tests with undefined-behaviour traps" "$WIN_CHECKED_BUILD" \
        -S "$GRELK_ROOT" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_CXX_FLAGS="$UBSAN_TRAP_FLAGS" -- --target "${CHECKED_SUITES[@]}"
}

# The ctest label expression that picks exactly the checked suites.
checked_suites_label() {
    local IFS='|'
    printf '^(%s)$' "${CHECKED_SUITES[*]}"
}

# The native fuzz test (ctest label fuzz) in the background; its whole output goes to a log in
# the build folder. finish_fuzz waits for it and prints its count of runs, or the end of the log.
start_fuzz() {
    GRELK_FUZZ_LOG=$NATIVE_BUILD/fuzz/last-run.log
    spawn ctest --test-dir "$NATIVE_BUILD" -V -L fuzz >"$GRELK_FUZZ_LOG" 2>&1
    GRELK_FUZZ_PID=$SPAWNED
}

finish_fuzz() {
    local status=0
    wait "$GRELK_FUZZ_PID" || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 80 "$GRELK_FUZZ_LOG" >&2
        say "the fuzzer failed; its whole output is in $GRELK_FUZZ_LOG"
        return 1
    fi
    grep -Eo 'Done [0-9]+ runs in [0-9]+ second.*' "$GRELK_FUZZ_LOG" | sed 's/^/   /' >&2 || true
}

# --- The display -----------------------------------------------------------------------------

# A private X server on a free display, sized so the dialog fits with room to spare at the
# prefix's scale, which it publishes too (or with the Xvfb screen options given), and kept as it
# is when its last client leaves (-noreset: a reset would refuse clients for a moment). Fails with
# a message and Xvfb's own output if it ends or names no display within 10 s.
start_xvfb() {
    local size="$((1600 * GRELK_PREFIX_DPI / 96))x$((1200 * GRELK_PREFIX_DPI / 96))x24"
    local screen=(-screen 0 "$size" -dpi "$GRELK_PREFIX_DPI")
    [ $# -eq 0 ] || screen=("$@")
    make_tmp
    local fdfile=$GRELK_TMP/xvfb-display log=$GRELK_TMP/xvfb.log display=
    stage "starting a private Xvfb"
    spawn Xvfb -displayfd 3 "${screen[@]}" -nolisten tcp -noreset 3>"$fdfile" >"$log" 2>&1
    GRELK_XVFB_PID=$SPAWNED
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        running "$GRELK_XVFB_PID" || break
        sleep 0.1
    done
    display=$(head -n1 "$fdfile")
    if [ -z "$display" ] || ! running "$GRELK_XVFB_PID"; then
        local reason=ended
        running "$GRELK_XVFB_PID" && reason="named no display within 10 s"
        say "Xvfb did not start: it $reason; its output:"
        sed 's/^/   /' "$log" >&2
        return 1
    fi
    export DISPLAY=:$display
    say "Xvfb on $DISPLAY"
}

# --- The Wine prefix -------------------------------------------------------------------------
# The prefix's settings, each a list so that one more is one more line. ensure_prefix writes them
# and checks them against what the prefix's registry and fonts hold (tools/grelkenv.py check).

# Registry values, as KEY|NAME|TYPE|DATA (REG_SZ or REG_DWORD).
GRELK_PREFIX_VALUES=(
    # A crash debugger that cannot start: a process that crashes, or stops at a sanitizer trap,
    # would otherwise start winedbg, which waits for ever without a terminal; now it ends at once
    # with the exception's code (an illegal instruction, 0xC000001D, gives exit status 29).
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug|Debugger|REG_SZ|grelk-no-debugger'
)
# The scale Wine lays every program out at, in dots per inch: 96 unless the run command sets
# another. Wine 8 reads it from HKCU\Control Panel\Desktop's LogPixels for every program, whatever
# DPI awareness it declares, and lays dialogs out at it from their dialog units and fonts.
GRELK_PREFIX_DPI=96
GRELK_DPI_VALUE='HKCU\Control Panel\Desktop|LogPixels|REG_DWORD'
# Wine's window settings, NAME=VALUE in the X11 Driver key, which holds these and nothing else.
# The tests' prefix: Managed=N removes a ~2 s stall on every hide or destroy of a window without a
# window manager. use_desktop_prefix picks the run command's on a desktop.
GRELK_X11_DRIVER_KEY='HKCU\Software\Wine\X11 Driver'
GRELK_X11_DRIVER=(Managed=N)
# Fonts copied from fonts-wine into the prefix, which Wine finds only there. Tahoma, which
# "MS Shell Dlg" maps to: without it dialogs are laid out with another face and come out larger
# than on Windows. Marlett, which draws the caption's buttons and the system menu's glyphs:
# without it Wine draws them as letters ("r" for the close button) in whatever font the host offers.
GRELK_PREFIX_FONTS=(tahoma.ttf tahomabd.ttf marlett.ttf)
# What wineboot writes that Grelk's layout rests on: a prefix without it is made anew.
GRELK_PREFIX_BASE=(
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes|MS Shell Dlg|REG_SZ|Tahoma'
)

# The run command's prefix on a real desktop, beside the tests' one: there the window manager
# manages Grelk's window (listed, raised, moved, Grelk's icon), and Decorated=N keeps the frame
# out so that Wine draws Grelk's own caption, whose icon opens Grelk's system menu. Managed
# windows would stall the tests ~2 s per hide or destroy, so the tests keep a prefix of their own.
# UseTakeFocus=N: by default Wine's windows take part in WM_TAKE_FOCUS with "Input: False", and
# some window managers (icewm) then leave the new window without the keyboard; without it, the
# window manager gives the window the X focus when it maps it (openbox, metacity, icewm, fluxbox).
use_desktop_prefix() {
    export WINEPREFIX=${GRELK_WINEPREFIX:-$GRELK_BUILD/wineprefix-desktop}
    GRELK_X11_DRIVER=(Decorated=N UseTakeFocus=N)
}

# What the prefix lacks of its settings, one line each; the status is grelkenv.py check's: 0
# nothing, 1 some of the settings above, 2 what wineboot made.
check_prefix() {
    local args=(--only "$GRELK_X11_DRIVER_KEY") item
    for item in "${GRELK_PREFIX_BASE[@]}"; do args+=(--base "$item"); done
    for item in "${GRELK_PREFIX_VALUES[@]}" "$GRELK_DPI_VALUE|$GRELK_PREFIX_DPI"; do
        args+=(--value "$item")
    done
    for item in "${GRELK_X11_DRIVER[@]}"; do
        args+=(--value "$GRELK_X11_DRIVER_KEY|${item%%=*}|REG_SZ|${item#*=}")
    done
    for item in "${GRELK_PREFIX_FONTS[@]}"; do args+=(--font "/usr/share/wine/fonts/$item"); done
    grelkenv check "$WINEPREFIX" "${args[@]}"
}

# Wine processes may serve the prefix while no command holds its lock: those of a command that
# was killed before it could stop them (the lock file still names it), which this command names
# and stops; or ones started outside the project's commands, which it waits for up to 10 s and
# then gives up on, naming them, since stopping them is not its to do.
clear_prefix() {
    local left
    left=$(grelkenv processes "$WINEPREFIX")
    [ -n "$left" ] || return 0
    if [ -n "$GRELK_PREFIX_LEFT" ]; then
        say "left running in $WINEPREFIX by a command that did not end ($GRELK_PREFIX_LEFT):"
        say "$(echo $left); stopping them"
        grelkenv stop "$WINEPREFIX" >/dev/null
        return 0
    fi
    say "Wine processes that no command of this project started serve $WINEPREFIX: $(echo $left);"
    say "waiting up to 10 s for them to end"
    for _ in $(seq 10); do
        sleep 1
        left=$(grelkenv processes "$WINEPREFIX")
        [ -n "$left" ] || return 0
    done
    say "they still run: let them end (WINEPREFIX=$WINEPREFIX $WINESERVER -k stops them all),"
    say "then run again"
    return 1
}

# The project's own prefix, made once, checked every time against what its registry and fonts
# hold: the settings above written again if any is missing or differs, the prefix made anew if
# what wineboot wrote is damaged or its making never ended (.grelk-ready is written last).
ensure_prefix() {
    hold_prefix_lock
    clear_prefix
    make_tmp
    GRELK_WINE_STARTED=1 # from here on, stop_started ends every process of the prefix
    local ready=$WINEPREFIX/.grelk-ready making=$WINEPREFIX/.grelk-making faults status=0
    if [ -f "$ready" ]; then
        faults=$(check_prefix) || status=$?
        [ "$status" -eq 0 ] && return 0
        if [ "$status" -eq 2 ]; then
            say "the Wine prefix $WINEPREFIX is damaged, and is made anew:"
        else
            say "the Wine prefix $WINEPREFIX lacks some of its settings, which are written again:"
        fi
        sed 's/^/   /' <<<"$faults" >&2
    elif [ -e "$WINEPREFIX" ] && [ ! -e "$making" ] && [ -n "$(ls -A "$WINEPREFIX")" ]; then
        say "$WINEPREFIX holds files, but no command of this project made a Wine prefix there:"
        say "move it away, or name another folder in GRELK_WINEPREFIX"
        return 1
    else
        status=2
    fi
    if [ "$status" -eq 2 ]; then
        stage "making the Wine prefix $WINEPREFIX (about 20 s, once)"
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        : >"$making"
        logged "making the Wine prefix (wineboot)" "$WINE64" wineboot -u
        logged "making the Wine prefix (waiting for its wineserver to save it)" "$WINESERVER" -w
    fi
    stage "writing the Wine prefix's settings"
    # A wineserver of the set-up's own, so that what it says (a registry it cannot save when it
    # ends) goes to the set-up log; it ends 2 s after the last step, saving the registry.
    logged "starting a wineserver for the set-up" "$WINESERVER" -p2
    step "$WINE64" reg delete "$GRELK_X11_DRIVER_KEY" /f >/dev/null 2>&1 || true # absent at first
    local item key name type data
    for item in "${GRELK_X11_DRIVER[@]}"; do
        logged "writing $GRELK_X11_DRIVER_KEY\\${item%%=*}" \
            "$WINE64" reg add "$GRELK_X11_DRIVER_KEY" /v "${item%%=*}" /t REG_SZ /d "${item#*=}" /f
    done
    for item in "${GRELK_PREFIX_VALUES[@]}" "$GRELK_DPI_VALUE|$GRELK_PREFIX_DPI"; do
        IFS='|' read -r key name type data <<<"$item"
        logged "writing $key\\$name" "$WINE64" reg add "$key" /v "$name" /t "$type" /d "$data" /f
    done
    logged "saving the prefix's registry (its wineserver ending)" "$WINESERVER" -w
    for item in "${GRELK_PREFIX_FONTS[@]}"; do
        cmp -s "/usr/share/wine/fonts/$item" "$WINEPREFIX/drive_c/windows/Fonts/$item" ||
            logged "copying $item into the prefix" \
                cp "/usr/share/wine/fonts/$item" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    status=0
    faults=$(check_prefix) || status=$?
    if [ "$status" -ne 0 ]; then
        say "the Wine prefix $WINEPREFIX still lacks its settings after they were written:"
        sed 's/^/   /' <<<"$faults" >&2
        say "what the set-up printed:"
        setup_report 1
        return 1
    fi
    [ -f "$ready" ] || printf 'made by %s, %s\n' "${0##*/}" "$(date '+%F %T')" >"$ready"
    rm -f "$making"
}

# The prefix's wineserver, persistent, so that it does not end and start again between tests;
# then one quiet GUI process held open, so that Wine's desktop process neither inherits the
# caller's output nor exits and restarts between tests (each restart costs a test about 1.2 s).
start_wine() {
    ensure_prefix
    stage "starting Wine"
    # It returns once the server is up, and fails if another one serves the prefix: one that
    # started since clear_prefix looked, and is not this command's to stop.
    if ! logged "starting the wineserver for $WINEPREFIX" "$WINESERVER" -p; then
        GRELK_WINE_STARTED=
        return 1
    fi
    # The tests start only once Wine's desktop process is up, not after a fixed pause: on a new
    # prefix, a suite started while it was still coming up once ended with status 1 and no output.
    local ready=$GRELK_TMP/desktop-up log=$GRELK_TMP/warmup.log warmup
    spawn "$WINE64" "$WIN_BUILD/tools/wine_warmup.exe" "Z:${ready//\//\\}" >"$log" 2>&1
    warmup=$SPAWNED
    for _ in $(seq 300); do
        [ -e "$ready" ] && return 0
        running "$warmup" || break
        sleep 0.1
    done
    if running "$warmup"; then
        say "Wine's desktop process did not come up within 30 s for $WINEPREFIX;"
        say "the warm-up's output:"
    else
        local status=0
        wait "$warmup" || status=$?
        say "Wine's desktop process did not come up for $WINEPREFIX:"
        say "the warm-up (wine_warmup.exe) ended with exit status $status; its output:"
    fi
    sed 's/^/   /' "$log" >&2
    return 1
}
