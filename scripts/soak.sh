#!/usr/bin/env bash
# Installs what is missing, builds, and runs the long versions of the soak tests under Wine on a
# private Xvfb: 10,000 paints, 500 minimize and restore cycles and 500 About boxes against the
# live dialog, then event storms of a minute per seed; prints their figures. The options are in
# usage below (scripts/soak.sh --help).
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/soak.sh [--seconds S] [--seeds "SEED..."] [--events N] [--quick]

Installs what is missing, builds, and runs the long soak tests under Wine on a private Xvfb:
10,000 paints, 500 minimize and restore cycles and 500 About boxes against the live dialog, then
an event storm per seed; prints their figures and any failed storm's replay line. Everything goes
to soak/soak.log in the build folder.

  --seconds S        storm length per seed in seconds (default 60)
  --seeds "SEED..."  storm seeds apart by spaces or commas: whole numbers, or "time" for one
                     from the clock (default "1 time time")
  --events N         storm events per seed, to replay a failed storm exactly (default: no limit)
  --quick            the test command's counts, for a smoke run of this command
  -h, --help         print this and exit
EOF
}
USAGE_ENVIRONMENT=(GRELK_STORM_SECONDS GRELK_STORM_SEEDS GRELK_STORM_EVENTS GRELK_BUILD
                   GRELK_WINEPREFIX GRELK_LOCK_SECONDS WINEDEBUG)
# Options (or the variables themselves) set the storm; --quick keeps the test command's counts.
quick=
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        --seconds) option_value "$@"; positive_number "$1" "$2"; export GRELK_STORM_SECONDS=$2; shift 2 ;;
        --events) option_value "$@"; positive_number "$1" "$2"; export GRELK_STORM_EVENTS=$2; shift 2 ;;
        --seeds)
            option_value "$@"
            # Words apart by spaces or commas, as the storm test reads them.
            [[ $2 =~ ^[\ ,]*([0-9]+|time)([\ ,]+([0-9]+|time))*[\ ,]*$ ]] ||
                usage_error "--seeds takes whole numbers or \"time\", one or more, not '$2'"
            export GRELK_STORM_SEEDS=$2
            shift 2 ;;
        --quick) quick=1; shift ;;
        *) usage_error "unknown argument: $1" ;;
    esac
done

source "$(dirname "$0")/env.sh"
if [ -z "$quick" ]; then
    export GRELK_SOAK_PAINTS=10000 GRELK_SOAK_CYCLES=500 GRELK_SOAK_ABOUTS=500
    export GRELK_STORM_SECONDS=${GRELK_STORM_SECONDS:-60} GRELK_STORM_SEEDS=${GRELK_STORM_SEEDS:-1 time time}
    export GRELK_STORM_EVENTS=${GRELK_STORM_EVENTS:-1000000000}
fi

trap_signals
need_packages "${BUILD_PACKAGES[@]}" "${WINE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}"
build_win --target soak_tests wine_warmup
start_xvfb
start_wine

out=$GRELK_BUILD/soak
mkdir -p "$out"
: >"$out/soak.log"
status=0
for part in 'Soak/LongRun.*' 'EventStorm.*'; do
    stage "$part"
    start=$(date +%s)
    rc=0
    step "$WINE64" "$WIN_BUILD/tests/dialogs/soak_tests.exe" --gtest_filter="$part" >"$out/run.log" 2>&1 || rc=$?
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
