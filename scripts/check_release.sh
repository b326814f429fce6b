#!/bin/sh
# Checks that two clones of HEAD release the same zip.
# The work is done by the commands' driver, scripts/grelkcmd (check_release.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" check_release "$@"
