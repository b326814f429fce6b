#!/bin/sh
# Installs what is missing, builds, and runs every test.
# The work is done by the commands' driver, scripts/grelkcmd (test.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" test "$@"
