#!/bin/sh
# Starts the commands' driver: start.sh COMMAND [ARGUMENT...]. The commands in scripts/ exec this.
# A fresh minimal Debian may lack python3: it is installed first (as root, or through sudo;
# otherwise the command to run is named), and nothing else is done here.
here=$(dirname "$0")
python=/usr/bin/python3
if [ ! -x "$python" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        sudo=
    elif command -v sudo >/dev/null; then
        sudo=sudo
    else
        echo "== this command needs python3; run as root: apt-get update && apt-get install python3" >&2
        exit 1
    fi
    echo "== installing python3" >&2
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends python3 >/dev/null ||
        exit 1
fi
# -B: no byte-code caches in the source tree; -s: not the user's own site-packages.
exec "$python" -B -s "$here" "$@"
