#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the pure maths natively under
# AddressSanitizer and UndefinedBehaviorSanitizer, its fuzzer running alongside the rest for 20 s
# (GRELK_FUZZ_SECONDS); then the Windows build under Wine on a private Xvfb, and the unit test
# suites once more from a build with undefined-behaviour traps. Extra arguments go to both
# Wine ctest runs (for example -R DrawDemoPlots).
set -euo pipefail
source "$(dirname "$0")/env.sh"

need_packages "${WIN_PACKAGES[@]}" "${NATIVE_PACKAGES[@]}"
trap stop_started EXIT

# Runs ctest, keeping its summary line for the total at the end.
summaries=$(mktemp)
run_ctest() {
    local log; log=$(mktemp)
    ctest "$@" | tee "$log"
    grep -E 'tests passed, [0-9]+ tests failed out of' "$log" >>"$summaries" || true
    rm -f "$log"
}

say "native build with sanitizers"
build_native
run_ctest --test-dir "$NATIVE_BUILD" --output-on-failure -j2 -LE fuzz
say "fuzzing the plotting maths in the background"
start_fuzz

say "Windows build"
build_win
build_win_checked
start_xvfb
start_wine
say "tests under Wine"
run_ctest --test-dir "$WIN_BUILD" --output-on-failure "$@"
say "unit tests under Wine, built with undefined-behaviour traps"
run_ctest --test-dir "$WIN_CHECKED_BUILD" --output-on-failure -L "$(checked_suites_label)" "$@"
say "fuzzing"
finish_fuzz

# One closing line over every run (the fuzzer counts as one test).
awk '{ total += $NF; failed += $(NF-5) } END { printf "tests: %d passed, %d failed\n", total - failed + 1, failed }' "$summaries"
rm -f "$summaries"
