#!/bin/sh
# Runs the long soak tests and event storms against the live dialog.
# The work is done by the commands' driver, scripts/grelkcmd (soak.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" soak "$@"
