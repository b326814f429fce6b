#!/bin/sh
# Installs what is missing, builds, and runs the benchmarks; prints one table.
# The work is done by the commands' driver, scripts/grelkcmd (bench.sh --help says what it does).
exec "$(dirname "$0")/grelkcmd/start.sh" bench "$@"
