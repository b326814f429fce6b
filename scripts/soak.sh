#!/usr/bin/env bash
# Installs what is missing, builds, and runs the long versions of the soak tests under Wine on a
# private Xvfb: 10,000 paints, 500 minimize and restore cycles and 500 About boxes against the
# live dialog, then event storms of a minute per seed; prints their figures.
#   --seconds S     storm length per seed (default 60; GRELK_STORM_SECONDS)
#   --seeds "..."   storm seeds: numbers, or "time" for one from the clock (default "1 time time";
#                   GRELK_STORM_SEEDS)
#   --events N      storm events per seed, to replay a failed storm exactly (default: no limit;
#                   GRELK_STORM_EVENTS)
#   --quick         the test command's counts, for a smoke run of this script
set -euo pipefail
source "$(dirname "$0")/env.sh"

# Options (or the variables themselves) set the storm; --quick keeps the test command's counts.
quick=
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) export GRELK_STORM_SECONDS=$2; shift 2 ;;
        --seeds) export GRELK_STORM_SEEDS=$2; shift 2 ;;
        --events) export GRELK_STORM_EVENTS=$2; shift 2 ;;
        --quick) quick=1; shift ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
if [ -z "$quick" ]; then
    export GRELK_SOAK_PAINTS=10000 GRELK_SOAK_CYCLES=500 GRELK_SOAK_ABOUTS=500
    export GRELK_STORM_SECONDS=${GRELK_STORM_SECONDS:-60} GRELK_STORM_SEEDS=${GRELK_STORM_SEEDS:-1 time time}
    export GRELK_STORM_EVENTS=${GRELK_STORM_EVENTS:-1000000000}
fi

need_packages "${WIN_PACKAGES[@]}"
build_win --target soak_tests wine_warmup
trap stop_started EXIT
start_xvfb
start_wine

out=$GRELK_BUILD/soak
mkdir -p "$out"
: >"$out/soak.log"
status=0
for part in 'Soak/LongRun.*' 'EventStorm.*'; do
    say "$part"
    start=$(date +%s)
    rc=0
    "$WINE64" "$WIN_BUILD/tests/dialogs/soak_tests.exe" --gtest_filter="$part" >"$out/run.log" 2>&1 || rc=$?
    # Each part's figures and failures with their replay lines; everything goes to the log.
    grep -E '^(soak|storm): |^\[  FAILED  \] [^0-9]|events; replay: ' "$out/run.log" |
        grep -v 'started (replay' | awk '!seen[$0]++' || true
    if [ $rc -ne 0 ]; then
        status=1
        # After a crash the last storm started is the one to replay.
        grep 'started (replay' "$out/run.log" | tail -n1 || true
    fi
    cat "$out/run.log" >>"$out/soak.log"
    say "$part: $(( $(date +%s) - start )) s"
done
[ $status -eq 0 ] || say "FAILED: see $out/soak.log"
exit $status
