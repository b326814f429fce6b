#!/bin/sh
# Proves the committed HEAD on Debian 13 (Wine 10) in a Debian 13 root made from Debian's archive.
# The work is done by the commands' driver, scripts/grelkcmd (debian13.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" debian13 "$@"
