# Shared setup for the run, test and bench commands: packages, build, Wine prefix, Xvfb.
# Source it; it defines functions only. Every process it starts is recorded and stopped by PID.

GRELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
GRELK_BUILD=${GRELK_BUILD:-$GRELK_ROOT/build}
WIN_BUILD=$GRELK_BUILD/win
NATIVE_BUILD=$GRELK_BUILD/native
export WINEPREFIX=$GRELK_BUILD/wineprefix
export WINEDEBUG=${WINEDEBUG:--all,err+module}
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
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
              imagemagick x11-apps icoutils xdotool python3 openbox wmctrl x11-utils gnuplot-nox clang-format)
NATIVE_PACKAGES=(g++ clang libclang-rt-14-dev cmake ninja-build googletest)

build_win() {
    if [ ! -f "$WIN_BUILD/build.ninja" ]; then
        cmake -S "$GRELK_ROOT" -B "$WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$GRELK_ROOT/cmake/mingw-w64.cmake" >/dev/null
    fi
    cmake --build "$WIN_BUILD" "$@" >&2
}

build_native() {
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
    GRELK_PIDS+=($GRELK_FUZZ_PID)
}

finish_fuzz() {
    if ! wait "$GRELK_FUZZ_PID"; then
        tail -n 80 "$GRELK_FUZZ_LOG" >&2
        say "the fuzzer failed; its whole output is in $GRELK_FUZZ_LOG"
        return 1
    fi
    grep -Eo 'Done [0-9]+ runs in [0-9]+ second.*' "$GRELK_FUZZ_LOG" | sed 's/^/   /' >&2 || true
}

stop_started() {
    local pid
    # Ends every process of this prefix (and only this prefix) before the recorded PIDs. Run as
    # an EXIT trap under set -e: a kill of a process already gone must not end the cleanup early
    # (leaving the rest running) nor turn a passing run's exit status into 1.
    [ -n "${GRELK_WINE_UP:-}" ] && { "$WINESERVER" -k 2>/dev/null || true; }
    GRELK_WINE_UP=
    for pid in "${GRELK_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${GRELK_PIDS[@]}"; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        kill -9 "$pid" 2>/dev/null || true
    done
    GRELK_PIDS=()
}

# A private X server on a free display, sized so the dialog fits with room to spare. Fails with
# a message and Xvfb's own output if it ends or names no display within 10 s.
start_xvfb() {
    local fdfile log pid display
    fdfile=$(mktemp); log=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fdfile" >"$log" 2>&1 &
    pid=$!
    GRELK_PIDS+=($pid)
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

# The tests' window settings (see ensure_prefix); use_desktop_prefix picks the run command's.
GRELK_X11_DRIVER=(Managed=N)

# The run command's prefix on a real desktop, beside the tests' one: there the window manager
# manages Grelk's window (listed, raised, moved, Grelk's icon), and Decorated=N keeps the frame
# out so that Wine draws Grelk's own caption, whose icon opens Grelk's system menu. Managed
# windows would stall the tests ~2 s per hide or destroy, so the tests keep a prefix of their own.
use_desktop_prefix() {
    export WINEPREFIX=$GRELK_BUILD/wineprefix-desktop
    GRELK_X11_DRIVER=(Decorated=N)
}

# The project's own prefix, created once:
# - Managed=N (the tests' GRELK_X11_DRIVER) removes a ~2 s stall on every hide or destroy of a
#   window without a window manager;
# - a crash debugger that cannot start: a process that crashes, or stops at a sanitizer trap,
#   would otherwise start winedbg, which waits for ever without a terminal; now it ends at once
#   with the exception's code (an illegal instruction, 0xC000001D, gives exit status 29);
# - Tahoma, which "MS Shell Dlg" maps to and which Wine finds only in the prefix: without it
#   dialogs are laid out with another face and come out larger than on Windows.
ensure_prefix() {
    [ -f "$WINEPREFIX/.grelk-ready" ] && return 0
    say "creating the Wine prefix (about 20 s, once)"
    mkdir -p "$WINEPREFIX"
    "$WINE64" wineboot -u >/dev/null 2>&1
    "$WINESERVER" -w
    local setting
    for setting in "${GRELK_X11_DRIVER[@]}"; do
        "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v "${setting%%=*}" /t REG_SZ /d "${setting#*=}" \
            /f >/dev/null 2>&1
    done
    "$WINE64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
        /t REG_SZ /d grelk-no-debugger /f >/dev/null 2>&1
    "$WINESERVER" -w
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    touch "$WINEPREFIX/.grelk-ready"
}

# A persistent wineserver in the foreground so that its PID is ours to stop, then one quiet
# GUI process held open, so that Wine's desktop process neither inherits the caller's output
# nor exits and restarts between tests (each restart costs a test about 1.2 s).
start_wine() {
    ensure_prefix
    "$WINESERVER" -f -p >/dev/null 2>&1 &
    GRELK_PIDS+=($!)
    GRELK_WINE_UP=1
    "$WINE64" "$WIN_BUILD/tests/wine_warmup.exe" >/dev/null 2>&1 &
    GRELK_PIDS+=($!)
    sleep 0.5
}
