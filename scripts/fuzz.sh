#!/bin/sh
# Fuzzes FindMinMax and CAxisScale for longer than the test command does.
# The work is done by the commands' driver, scripts/grelkcmd (fuzz.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" fuzz "$@"
