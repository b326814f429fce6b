#!/bin/sh
# Builds Grelk-<version>-win64.zip from the committed HEAD; prints its path.
# The work is done by the commands' driver, scripts/grelkcmd (release.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" release "$@"
