#!/usr/bin/env bash
# Installs what is missing, builds, and runs Grelk.exe under Wine.
# With DISPLAY set, the dialog appears there and stays until you close it. Without a display,
# it runs on a private Xvfb, saves a screenshot of the dialog, prints its path and presses OK.
set -euo pipefail
source "$(dirname "$0")/env.sh"

need_packages "${WIN_PACKAGES[@]}"
build_win
trap stop_started EXIT

if [ -n "${DISPLAY:-}" ]; then
    use_desktop_prefix
    # Ctrl+C or a closed terminal ends the script at once; the EXIT trap then stops the prefix.
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    start_wine
    "$WINE64" "$WIN_BUILD/Grelk.exe" &
    grelk=$!
    GRELK_PIDS+=($grelk)
    status=0
    wait "$grelk" || status=$?
    exit "$status"
fi

start_xvfb
start_wine
shot=$GRELK_BUILD/grelk.png
"$WINE64" "$WIN_BUILD/Grelk.exe" &
grelk=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Grelk$' | head -n1)
sleep 1 # let the first paint finish
import -window "$window" "$shot"
"$WINE64" "$WIN_BUILD/grelkctl.exe" click 1 # IDOK
wait "$grelk"
echo "$shot"
