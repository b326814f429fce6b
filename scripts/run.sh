#!/usr/bin/env bash
# Installs what is missing, builds, and runs Grelk.exe under Wine.
# With DISPLAY set to a display that answers, the dialog appears there and stays until you close
# it. Without one, it runs on a private Xvfb, saves a screenshot of the dialog's complete first
# paint (build/grelk.png, or GRELK_SCREENSHOT), prints its path and presses OK.
# Fails with a message and a non-zero exit code whenever Grelk could not show its dialog or ended
# with a non-zero exit code.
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

need_packages "${WIN_PACKAGES[@]}"
build_win --target Grelk grelkctl wine_warmup
trap stop_started EXIT

# Grelk's exit code, with a message if it is not 0.
grelk_status() {
    local status=0
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || say "Grelk.exe ended with exit code $status"
    return "$status"
}

if [ -n "${DISPLAY:-}" ] && ! timeout 10 xdpyinfo >/dev/null 2>&1; then
    say "the display $DISPLAY does not answer: running Grelk on a private Xvfb instead"
    unset DISPLAY
fi

if [ -n "${DISPLAY:-}" ]; then
    # The build is done: other commands may use the build folder while Grelk stays open.
    release_build_lock
    use_desktop_prefix
    # Ctrl+C or a closed terminal ends the script at once; the EXIT trap then stops the prefix.
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    start_wine
    (without_locks "$WINE64" "$WIN_BUILD/Grelk.exe") &
    grelk=$!
    remember_pid "$grelk"
    # Wine draws a new dialog's caption inactive until its next activation: grelkctl makes one.
    if "$WINE64" "$WIN_BUILD/tools/grelkctl.exe" activate; then
        say "Grelk is open on $DISPLAY; closing its window ends this command"
    fi
    grelk_status "$grelk"
    exit 0
fi

start_xvfb
start_wine
shot=$(realpath -m -- "${GRELK_SCREENSHOT:-$GRELK_BUILD/grelk.png}")
(without_locks "$WINE64" "$WIN_BUILD/Grelk.exe") &
grelk=$!
remember_pid "$grelk"
# The screen must show every pixel of the first paint before the screenshot.
if ! "$WINE64" "$WIN_BUILD/tools/grelkctl.exe" wait-painted; then
    kill -0 "$grelk" 2>/dev/null || grelk_status "$grelk" || true
    say "Grelk did not show its dialog"
    exit 1
fi
"$WINE64" "$WIN_BUILD/tools/grelkctl.exe" activate
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Grelk$' | head -n1)
if [ -z "$window" ]; then
    say "Grelk's window is not on the X display $DISPLAY"
    exit 1
fi
import -window "$window" "$shot"
"$WINE64" "$WIN_BUILD/tools/grelkctl.exe" click 1 # IDOK
for _ in $(seq 200); do kill -0 "$grelk" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$grelk" 2>/dev/null; then
    say "Grelk did not end within 20 s of OK"
    exit 1
fi
grelk_status "$grelk"
echo "$shot"
