# Shared setup for the run, test and bench commands: packages, build, Wine prefix, Xvfb.
# Source it; it defines functions only. Every process it starts is recorded and stopped by PID.

GRELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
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
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
# Python's byte-code caches would land in the source tree (bench/__pycache__).
export PYTHONDONTWRITEBYTECODE=1
GRELK_PIDS=()

say() { printf '== %s\n' "$*" >&2; }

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

WIN_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 xvfb fonts-wine cmake ninja-build googletest
              imagemagick x11-apps icoutils xdotool python3 openbox wmctrl x11-utils
              gnuplot-nox python3-numpy # the peers' series files read back by both readers
              clang-format # the formatting check
              procps # pgrep: finding the wineserver this command started
              metacity icewm fluxbox zip git) # window managers for the window-manager test; the release test
NATIVE_PACKAGES=(g++ clang libclang-rt-14-dev cmake ninja-build googletest)

build_win() {
    hold_build_lock
    if [ ! -f "$WIN_BUILD/build.ninja" ]; then
        cmake -S "$GRELK_ROOT" -B "$WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" >/dev/null
    fi
    cmake --build "$WIN_BUILD" "$@" >&2
}

build_native() {
    hold_build_lock
    if [ ! -f "$NATIVE_BUILD/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$GRELK_ROOT/tests/native" -B "$NATIVE_BUILD" -G Ninja \
              -DCMAKE_BUILD_TYPE=Debug >/dev/null
    fi
    cmake --build "$NATIVE_BUILD" "$@" >&2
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
    hold_build_lock
    if [ ! -f "$WIN_CHECKED_BUILD/build.ninja" ]; then
        cmake -S "$GRELK_ROOT" -B "$WIN_CHECKED_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" \
              -DCMAKE_CXX_FLAGS="$UBSAN_TRAP_FLAGS" >/dev/null
    fi
    cmake --build "$WIN_CHECKED_BUILD" --target "${CHECKED_SUITES[@]}" >&2
}

# The ctest label expression that picks exactly the checked suites.
checked_suites_label() {
    local IFS='|'
    printf '^(%s)$' "${CHECKED_SUITES[*]}"
}

# The native fuzz test (ctest label fuzz) in the background, in a process group of its own so
# that stopping it also stops the fuzzer under ctest; its whole output goes to a log in the build
# folder. finish_fuzz waits for it and prints its count of runs, or the end of the log.
start_fuzz() {
    GRELK_FUZZ_LOG=$NATIVE_BUILD/fuzz/last-run.log
    setsid bash -c 'trap "trap - TERM; kill 0" TERM; ctest --test-dir "$1" -V -L fuzz & wait $!' \
        _ "$NATIVE_BUILD" >"$GRELK_FUZZ_LOG" 2>&1 &
    GRELK_FUZZ_PID=$!
    remember_pid "$GRELK_FUZZ_PID"
}

finish_fuzz() {
    if ! wait "$GRELK_FUZZ_PID"; then
        tail -n 80 "$GRELK_FUZZ_LOG" >&2
        say "the fuzzer failed; its whole output is in $GRELK_FUZZ_LOG"
        return 1
    fi
    grep -Eo 'Done [0-9]+ runs in [0-9]+ second.*' "$GRELK_FUZZ_LOG" | sed 's/^/   /' >&2 || true
}

# The start time of a process (in clock ticks since boot), which tells it from a later process
# that got the same PID once it had ended; empty if there is no such process.
process_start() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) } # the fields after the command name, which may hold spaces
    set -- $stat
    echo "${20}"
}

# Records a process this command started, to be stopped by stop_started.
remember_pid() {
    GRELK_PIDS+=("$1:$(process_start "$1")")
}

# Whether PID:START still names the process that was started, not a later one with its PID.
still_running() {
    local pid=${1%%:*} start=${1#*:}
    [ -n "$start" ] && [ "$(process_start "$pid")" = "$start" ]
}

stop_started() {
    local entry
    # Ends every process of this command's wineserver (and no other), then the recorded PIDs. Run
    # as an EXIT trap under set -e: a kill of a process already gone must not end the cleanup early
    # (leaving the rest running) nor turn a passing run's exit status into 1.
    if [ -n "${GRELK_WINESERVER:-}" ] && still_running "$GRELK_WINESERVER" &&
        [ "$(prefix_server_pid)" = "${GRELK_WINESERVER%%:*}" ]; then
        "$WINESERVER" -k 2>/dev/null || true
    fi
    GRELK_WINESERVER=
    for entry in "${GRELK_PIDS[@]}"; do
        still_running "$entry" && { kill "${entry%%:*}" 2>/dev/null || true; }
    done
    for entry in "${GRELK_PIDS[@]}"; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do still_running "$entry" || break; sleep 0.2; done
        # Only a process that is still the one started: its PID may belong to another by now.
        still_running "$entry" && { kill -9 "${entry%%:*}" 2>/dev/null || true; }
    done
    GRELK_PIDS=()
    [ -n "${GRELK_MARKER_DIR:-}" ] && rm -rf "$GRELK_MARKER_DIR"
    GRELK_MARKER_DIR=
}

# Runs a command (with exec) without this command's lock descriptors, so that a process left
# behind can never keep a lock held.
without_locks() {
    local fd
    for fd in ${GRELK_BUILD_LOCK_FD:-} ${GRELK_PREFIX_LOCK_FD:-}; do eval "exec $fd>&-"; done
    exec "$@"
}

# One command at a time per build folder and per Wine prefix, with flock:
# - every command holds its build folder's lock (taken by the first build_* call) until it ends,
#   except the run command on a desktop, which lets it go once the build is done;
# - every command that runs Wine holds its prefix's lock (taken by ensure_prefix);
# - a second command waits for the first, says so, and gives up after GRELK_LOCK_SECONDS.
# Nested commands: the test command runs tests that start the run command in the same checkout.
# A command holding a build lock exports GRELK_LOCK_DEPTH, and a command started beneath it takes
# the build lock one level down (build/.lock.1, ...), so nested commands queue behind each other
# but never wait for their ancestor; they run Wine in a prefix of their own (GRELK_WINEPREFIX),
# since the ancestor's prefix and its wineserver stay in use until it ends.
GRELK_LOCK_SECONDS=${GRELK_LOCK_SECONDS:-900}

# take_lock VAR FILE WHAT: holds FILE's lock on a descriptor named in VAR, waiting if need be.
take_lock() {
    local var=$1 file=$2 what=$3 fd holder
    mkdir -p "$(dirname "$file")"
    exec {fd}<>"$file"
    if ! flock -n "$fd"; then
        holder=$(head -n1 "$file" 2>/dev/null || true)
        say "waiting for $what: another command holds it (last taken by ${holder:-unknown}); waiting up to $GRELK_LOCK_SECONDS s"
        if ! flock -w "$GRELK_LOCK_SECONDS" "$fd"; then
            eval "exec $fd>&-"
            say "gave up after $GRELK_LOCK_SECONDS s: $what is still in use (last taken by ${holder:-unknown})."
            say "Run the command again once that one has ended, or give it another build folder"
            say "(GRELK_BUILD=...); GRELK_LOCK_SECONDS sets how long to wait."
            return 1
        fi
        say "$what is free now"
    fi
    printf 'pid %s, %s, since %s\n' "$$" "${0##*/}" "$(date '+%F %T')" >"$file"
    printf -v "$var" %s "$fd"
}

hold_build_lock() {
    [ -n "${GRELK_BUILD_LOCK_FD:-}" ] && return 0
    local depth=${GRELK_LOCK_DEPTH:-0} file=$GRELK_BUILD/.lock what="the build folder $GRELK_BUILD"
    if [ "$depth" -gt 0 ]; then
        file+=.$depth
        what+=" (for commands started by another command, level $depth)"
    fi
    take_lock GRELK_BUILD_LOCK_FD "$file" "$what"
    export GRELK_LOCK_DEPTH=$((depth + 1))
}

release_build_lock() {
    [ -n "${GRELK_BUILD_LOCK_FD:-}" ] || return 0
    eval "exec $GRELK_BUILD_LOCK_FD>&-"
    GRELK_BUILD_LOCK_FD=
}

hold_prefix_lock() {
    [ "${GRELK_PREFIX_LOCKED:-}" = "$WINEPREFIX" ] && return 0
    take_lock GRELK_PREFIX_LOCK_FD "$WINEPREFIX.lock" "the Wine prefix $WINEPREFIX"
    GRELK_PREFIX_LOCKED=$WINEPREFIX
}

# A private X server on a free display, sized so the dialog fits with room to spare, and kept as it
# is when its last client leaves (-noreset: a reset would refuse clients for a moment). Fails with
# a message and Xvfb's own output if it ends or names no display within 10 s.
start_xvfb() {
    local fdfile log pid display
    fdfile=$(mktemp); log=$(mktemp)
    (without_locks Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset) 3>"$fdfile" >"$log" 2>&1 &
    pid=$!
    remember_pid "$pid"
    GRELK_XVFB_PID=$pid
    local deadline=$((SECONDS + 10))
    while [ ! -s "$fdfile" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
    done
    display=$(head -n1 "$fdfile")
    rm -f "$fdfile"
    if [ -z "$display" ] || ! kill -0 "$pid" 2>/dev/null; then
        local reason=ended
        kill -0 "$pid" 2>/dev/null && reason="named no display within 10 s"
        say "Xvfb did not start: it $reason; its output:"
        sed 's/^/   /' "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
    export DISPLAY=:$display
    say "Xvfb on $DISPLAY"
}

# Marks the private Xvfb as the test command's own, for tests that would otherwise act on a
# user's desktop (tests/commands/window_manager_test.sh): GRELK_TEST_DISPLAY names the display, and a file
# only this user can read, named by GRELK_TEST_DISPLAY_MARKER, holds the display and the PID of
# the Xvfb that serves it (X's lock file, /tmp/.X<n>-lock, must name the same PID).
mark_test_display() {
    local dir
    dir=$(mktemp -d)
    printf '%s %s\n' "$DISPLAY" "$GRELK_XVFB_PID" >"$dir/display"
    export GRELK_TEST_DISPLAY=$DISPLAY GRELK_TEST_DISPLAY_MARKER=$dir/display
    GRELK_MARKER_DIR=$dir
}

# The tests' window settings (see ensure_prefix); use_desktop_prefix picks the run command's.
GRELK_X11_DRIVER=(Managed=N)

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

# The PID of the wineserver that serves WINEPREFIX, if one runs: a wineserver works in a folder
# named after its prefix's device and inode (server-<dev>-<inode>, both in hex), and serves once
# it holds the lock there (/proc/locks); a second one started for the prefix enters the folder
# too, but ends without the lock.
prefix_server_pid() {
    local id pid
    id=$(stat -c '%D %i' "$WINEPREFIX" 2>/dev/null) || return 0
    id=$(printf 'server-%s-%x' "${id% *}" "${id#* }")
    for pid in $(pgrep '^wineserver' || true); do
        case $(readlink "/proc/$pid/cwd" 2>/dev/null) in */"$id") ;; *) continue ;; esac
        if awk -v pid="$pid" '$2 == "POSIX" && $5 == pid { found = 1 } END { exit !found }' /proc/locks; then
            echo "$pid"
            return 0
        fi
    done
}

# A wineserver that this command did not start may serve the prefix: one lingers a few seconds
# after its last process ends, and one may have been started outside the project's commands.
# Waits up to 10 s for it to end; then fails, naming it, since stopping it is not ours to do.
wait_for_other_server() {
    local pid
    for _ in $(seq 100); do
        pid=$(prefix_server_pid)
        [ -z "$pid" ] && return 0
        sleep 0.1
    done
    say "a wineserver that this command did not start (pid $pid) serves $WINEPREFIX;"
    say "let it end (WINEPREFIX=$WINEPREFIX $WINESERVER -k stops it), then run again"
    return 1
}

# The fonts the prefix holds (see ensure_prefix), from fonts-wine. With the host's fonts hidden
# from Wine, Grelk, its caption, its menus, the About box and message boxes draw with these alone
# (tests/commands/host_fonts_test.sh).
GRELK_PREFIX_FONTS=(tahoma.ttf tahomabd.ttf marlett.ttf)

# The prefix's settings as its marker records them, one a line.
prefix_settings() {
    local setting
    for setting in "${GRELK_X11_DRIVER[@]}"; do echo "X11 Driver: $setting"; done
    echo "AeDebug Debugger: grelk-no-debugger"
    echo "fonts: ${GRELK_PREFIX_FONTS[*]}"
}

# The project's own prefix, created once, its settings applied again when they change (the marker,
# .grelk-ready, records them):
# - Managed=N (the tests' GRELK_X11_DRIVER) removes a ~2 s stall on every hide or destroy of a
#   window without a window manager;
# - a crash debugger that cannot start: a process that crashes, or stops at a sanitizer trap,
#   would otherwise start winedbg, which waits for ever without a terminal; now it ends at once
#   with the exception's code (an illegal instruction, 0xC000001D, gives exit status 29);
# - Tahoma, which "MS Shell Dlg" maps to and which Wine finds only in the prefix: without it
#   dialogs are laid out with another face and come out larger than on Windows;
# - Marlett, which draws the caption's buttons and the system menu's glyphs: without it Wine draws
#   them as letters ("r" for the close button) in whatever font the host offers.
ensure_prefix() {
    hold_prefix_lock
    wait_for_other_server
    local marker=$WINEPREFIX/.grelk-ready settings old= line name
    settings=$(prefix_settings)
    if [ -f "$marker" ]; then
        old=$(cat "$marker")
        [ "$old" = "$settings" ] && return 0
        say "the Wine prefix's settings changed: applying them to $WINEPREFIX"
    else
        say "creating the Wine prefix (about 20 s, once)"
        mkdir -p "$WINEPREFIX"
        "$WINE64" wineboot -u >/dev/null 2>&1
        "$WINESERVER" -w
    fi
    # A window setting the marker records but the settings no longer name goes.
    while IFS= read -r line; do
        case $line in "X11 Driver: "*) ;; *) continue ;; esac
        name=${line#X11 Driver: }
        name=${name%%=*}
        grep -q "^X11 Driver: $name=" <<<"$settings" ||
            "$WINE64" reg delete 'HKCU\Software\Wine\X11 Driver' /v "$name" /f >/dev/null 2>&1 || true
    done <<<"$old"
    for line in "${GRELK_X11_DRIVER[@]}"; do
        "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v "${line%%=*}" /t REG_SZ /d "${line#*=}" \
            /f >/dev/null 2>&1
    done
    "$WINE64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
        /t REG_SZ /d grelk-no-debugger /f >/dev/null 2>&1
    "$WINESERVER" -w
    # A font the marker records but the list no longer names goes too.
    local font
    for font in $(sed -n 's/^fonts: //p' <<<"$old"); do
        [[ " ${GRELK_PREFIX_FONTS[*]} " == *" $font "* ]] || rm -f "$WINEPREFIX/drive_c/windows/Fonts/$font"
    done
    for font in "${GRELK_PREFIX_FONTS[@]}"; do
        cp "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    printf '%s\n' "$settings" >"$marker"
}

# A persistent wineserver in the foreground so that its PID is ours to stop, checked to serve the
# prefix; then one quiet GUI process held open, so that Wine's desktop process neither inherits
# the caller's output nor exits and restarts between tests (each restart costs a test about 1.2 s).
start_wine() {
    ensure_prefix
    local log pid
    log=$(mktemp)
    (without_locks "$WINESERVER" -f -p) >"$log" 2>&1 &
    pid=$!
    remember_pid "$pid"
    for _ in $(seq 100); do
        [ "$(prefix_server_pid)" = "$pid" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$(prefix_server_pid)" != "$pid" ]; then
        say "the wineserver did not start for $WINEPREFIX (it $(kill -0 "$pid" 2>/dev/null &&
            echo "did not serve the prefix within 10 s" || echo ended)); its output:"
        sed 's/^/   /' "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
    GRELK_WINESERVER=${GRELK_PIDS[-1]}
    # The tests start only once Wine's desktop process is up, not after a fixed pause: on a new
    # prefix, a suite started while it was still coming up once ended with status 1 and no output.
    local ready
    ready=$(mktemp -u "${TMPDIR:-/tmp}/grelk-desktop-up.XXXXXX")
    (without_locks "$WINE64" "$WIN_BUILD/tools/wine_warmup.exe" "Z:${ready//\//\\}") >/dev/null 2>&1 &
    remember_pid "$!"
    for _ in $(seq 300); do
        [ -e "$ready" ] && break
        sleep 0.1
    done
    if [ ! -e "$ready" ]; then
        say "Wine's desktop process did not come up within 30 s for $WINEPREFIX"
        return 1
    fi
    rm -f "$ready"
}
