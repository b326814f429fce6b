#!/usr/bin/env bash
# Fuzzes FindMinMax and CAxisScale for longer than the test command does: scripts/fuzz.sh
# [seconds] (default 600). Builds the native sanitized fuzzer, keeps its corpus in the build folder
# (native/fuzz/corpus), and leaves any input that breaks a property in native/fuzz/crashes; give
# such a file to native/fuzz/plot_math_fuzzer alone to replay it.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/fuzz.sh [SECONDS]

Fuzzes FindMinMax and CAxisScale with the native sanitized fuzzer for SECONDS (a whole number,
default 600). Keeps its corpus in native/fuzz/corpus in the build folder and leaves any input
that breaks a property in native/fuzz/crashes; native/fuzz/plot_math_fuzzer FILE replays one.

  -h, --help   print this and exit
EOF
}
USAGE_ENVIRONMENT=(GRELK_BUILD GRELK_LOCK_SECONDS)
seconds=
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        -*) usage_error "unknown option: $1" ;;
        *)
            [ -z "$seconds" ] || usage_error "one number of seconds at most, not '$seconds' and '$1'"
            positive_number SECONDS "$1"
            seconds=$1 ;;
    esac
    shift
done
seconds=${seconds:-600}

source "$(dirname "$0")/env.sh"
trap_signals
need_packages "${NATIVE_PACKAGES[@]}"
build_native --target plot_math_fuzzer
fuzz_dir=$NATIVE_BUILD/fuzz
stage "fuzzing the plotting maths for $seconds s"
step "$fuzz_dir/plot_math_fuzzer" -max_total_time="$seconds" -max_len=640 -print_final_stats=1 \
    -artifact_prefix="$fuzz_dir/crashes/" "$fuzz_dir/corpus" "$GRELK_ROOT/tests/fuzz/seeds"
