#!/usr/bin/env bash
# Installs what is missing, builds, and runs the long versions of the soak tests under Wine on a
# private Xvfb: 10,000 paints, 500 minimize and restore cycles and 500 About boxes against the
# live dialog, then event storms of a minute per seed; prints their figures.
#   --seconds S     storm length per seed (default 60)
#   --seeds "..."   storm seeds, numbers or "time" for one from the clock (default "1 time time")
#   --events N      storm events per seed, to replay a failed storm exactly (default: no limit)
#   --quick         a short smoke run of the same code (counts as the test command's)
set -euo pipefail
source "$(dirname "$0")/env.sh"

seconds=60 seeds="1 time time" events=1000000000 quick=
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) seconds=$2; shift 2 ;;
        --seeds) seeds=$2; shift 2 ;;
        --events) events=$2; shift 2 ;;
        --quick) quick=1; shift ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
if [ -z "$quick" ]; then
    export GRELK_SOAK_PAINTS=10000 GRELK_SOAK_CYCLES=500 GRELK_SOAK_ABOUTS=500
    export GRELK_STORM_SEEDS=$seeds GRELK_STORM_EVENTS=$events GRELK_STORM_SECONDS=$seconds
fi

need_packages "${WIN_PACKAGES[@]}"
build_win --target soak_tests wine_warmup
trap stop_started EXIT
start_xvfb
start_wine

out=$GRELK_BUILD/soak
mkdir -p "$out"
status=0
for part in 'Soak/LongRun.*' 'EventStorm.*'; do
    say "$part"
    start=$(date +%s)
    # The figures as they come; everything, failures included, in the log.
    "$WINE64" "$WIN_BUILD/tests/soak_tests.exe" --gtest_filter="$part" >"$out/run.log" 2>&1 || status=1
    grep -E '^(soak|storm): |^\[  FAILED  \] [^0-9]' "$out/run.log" | grep -v 'started (replay' || true
    cat "$out/run.log" >>"$out/soak.log"
    say "$part: $(( $(date +%s) - start )) s"
done
[ $status -eq 0 ] || say "FAILED: see $out/soak.log"
exit $status
