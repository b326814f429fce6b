#!/bin/sh
# Installs what is missing, builds, and runs Grelk.exe under Wine.
# The work is done by the commands' driver, scripts/grelkcmd (run.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" run "$@"
