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
    say "installing ${missing[*]}"
    local sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

WIN_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 xvfb fonts-wine cmake ninja-build googletest
              imagemagick x11-apps icoutils xdotool python3)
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

stop_started() {
    local pid
    # Ends every process of this prefix (and only this prefix) before the recorded PIDs.
    [ -n "${GRELK_WINE_UP:-}" ] && "$WINESERVER" -k 2>/dev/null
    GRELK_WINE_UP=
    for pid in "${GRELK_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${GRELK_PIDS[@]}"; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        kill -9 "$pid" 2>/dev/null
    done
    GRELK_PIDS=()
}

# A private X server on a free display, sized so the dialog fits with room to spare.
start_xvfb() {
    local fdfile; fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    GRELK_PIDS+=($!)
    for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -n1 "$fdfile")
    rm -f "$fdfile"
    say "Xvfb on $DISPLAY"
}

# The project's own prefix: created once, with the window-manager setting that removes
# a ~2 s stall on every hide or destroy of a window.
ensure_prefix() {
    [ -f "$WINEPREFIX/.grelk-ready" ] && return 0
    say "creating the Wine prefix (about 20 s, once)"
    mkdir -p "$WINEPREFIX"
    "$WINE64" wineboot -u >/dev/null 2>&1
    "$WINESERVER" -w
    "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.grelk-ready"
}

# "MS Shell Dlg" maps to Tahoma; Wine finds it only in the prefix. Without it dialogs are laid
# out with another face and come out larger than on Windows.
ensure_fonts() {
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    [ -f "$fonts/tahoma.ttf" ] || cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
}

# A persistent wineserver in the foreground so that its PID is ours to stop, then one quiet
# GUI process held open, so that Wine's desktop process neither inherits the caller's output
# nor exits and restarts between tests (each restart costs a test about 1.2 s).
start_wine() {
    ensure_prefix
    ensure_fonts
    "$WINESERVER" -f -p >/dev/null 2>&1 &
    GRELK_PIDS+=($!)
    GRELK_WINE_UP=1
    "$WINE64" "$WIN_BUILD/tests/wine_warmup.exe" >/dev/null 2>&1 &
    GRELK_PIDS+=($!)
    sleep 0.5
}
