#!/usr/bin/env bash
# Fuzzes FindMinMax and CAxisScale for longer than the test command does: scripts/fuzz.sh
# [seconds] (default 600). Builds the native sanitized fuzzer, keeps its corpus in the build folder
# (native/fuzz/corpus), and leaves any input that breaks a property in native/fuzz/crashes; give
# such a file to native/fuzz/plot_math_fuzzer alone to replay it.
set -euo pipefail
source "$(dirname "$0")/env.sh"

seconds=${1:-600}
need_packages "${NATIVE_PACKAGES[@]}"
build_native --target plot_math_fuzzer
fuzz_dir=$NATIVE_BUILD/fuzz
say "fuzzing the plotting maths for $seconds s"
"$fuzz_dir/plot_math_fuzzer" -max_total_time="$seconds" -max_len=640 -print_final_stats=1 \
    -artifact_prefix="$fuzz_dir/crashes/" "$fuzz_dir/corpus" "$GRELK_ROOT/tests/fuzz/seeds"
