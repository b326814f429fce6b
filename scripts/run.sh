#!/usr/bin/env bash
# Installs what is missing, builds, and runs Grelk.exe under Wine.
# With DISPLAY set to a display that answers, the dialog appears there and stays until you close
# it. Without one, it runs on a private Xvfb, saves a screenshot of the dialog's complete first
# paint (build/grelk.png, or GRELK_SCREENSHOT), prints its path and presses OK.
# Fails with a message and a non-zero exit code whenever Grelk could not show its dialog, showed it
# laid out otherwise than the program's layout gives it, or ended with a non-zero exit code.
# Ctrl+C (or TERM, or HUP) at any step ends it with 130 (143, 129) and a message, having stopped
# everything it started.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/run.sh [-h | --help]

Installs what is missing, builds, and runs Grelk.exe under Wine: on your desktop until you close
it, or without one on a private Xvfb, where it saves a screenshot of the dialog's complete first
paint, prints the screenshot's path and presses OK. Fails if Grelk could not show its dialog or
ended with another exit code than 0.

  -h, --help   print this and exit
EOF
}
USAGE_ENVIRONMENT=(DISPLAY GRELK_SCREENSHOT GRELK_BUILD GRELK_WINEPREFIX GRELK_LOCK_SECONDS WINEDEBUG)
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        *) usage_error "unknown argument: $1" ;;
    esac
done

source "$(dirname "$0")/env.sh"
trap_signals

need_packages "${BUILD_PACKAGES[@]}" "${WINE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}"
build_win --target Grelk grelkctl wine_warmup

grelkctl() { step "$WINE64" "$WIN_BUILD/tools/grelkctl.exe" "$@"; }

start_grelk() {
    stage "starting Grelk"
    spawn "$WINE64" "$WIN_BUILD/Grelk.exe"
    grelk=$SPAWNED
}

# Grelk's exit code, with a message if it is not 0.
grelk_status() {
    local status=0
    wait "$grelk" || status=$?
    [ "$status" -eq 0 ] || say "Grelk.exe ended with exit code $status"
    return "$status"
}

# The dialog's size as DialogLayout.h gives it: a prefix that lost its dialog font shows it smaller.
check_layout() {
    grelkctl check-size || fail "Grelk's dialog is not the size that the program's layout gives it"
}

if [ -n "${DISPLAY:-}" ] && ! step timeout 10 xdpyinfo >/dev/null 2>&1; then
    say "the display $DISPLAY does not answer: running Grelk on a private Xvfb instead"
    unset DISPLAY
fi

if [ -n "${DISPLAY:-}" ]; then
    # The build is done: other commands may use the build folder while Grelk stays open.
    release_build_lock
    use_desktop_prefix
    start_wine
    start_grelk
    check_layout
    # Wine draws a new dialog's caption inactive until its next activation: grelkctl makes one.
    stage "activating Grelk's dialog"
    if grelkctl activate; then
        say "Grelk is open on $DISPLAY; closing its window ends this command"
    fi
    stage "showing Grelk until it is closed"
    grelk_status
    exit 0
fi

start_xvfb
start_wine
shot=$(realpath -m -- "${GRELK_SCREENSHOT:-$GRELK_BUILD/grelk.png}")
start_grelk
# The size first: a dialog laid out at another size (another font or dpi) never shows the
# hand-worked first paint, and under Wine 10 it is not drawn as that paint at all.
check_layout
# The screen must show every pixel of the first paint before the screenshot.
stage "waiting for Grelk's first paint"
if ! grelkctl wait-painted; then
    running "$grelk" || grelk_status || true
    fail "Grelk did not show its dialog"
fi
# Wine draws a new dialog's caption inactive until its next activation: grelkctl makes one.
stage "activating Grelk's dialog"
grelkctl activate || fail "Grelk's caption did not turn active"
stage "taking the screenshot"
window=$(step timeout 10 xdotool search --sync --onlyvisible --name '^Grelk$' | head -n1) || true
[ -n "$window" ] || fail "Grelk's window is not on the X display $DISPLAY"
step import -window "$window" "$shot"
stage "closing Grelk"
grelkctl click 1 # IDOK
for _ in $(seq 200); do
    running "$grelk" || break
    sleep 0.1
done
running "$grelk" && fail "Grelk did not end within 20 s of OK"
grelk_status
echo "$shot"
