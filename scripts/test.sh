#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the pure maths natively under
# AddressSanitizer and UndefinedBehaviorSanitizer, its fuzzer running alongside the rest for 20 s
# (GRELK_FUZZ_SECONDS); then the Windows build under Wine on a private Xvfb, and the unit test
# suites once more from a build with undefined-behaviour traps. Extra arguments go to both
# Wine ctest runs (for example -R DrawDemoPlots); a filter that matches no test fails.
# A failing suite does not stop the rest: every run and the fuzzer go to the end, the closing line
# "tests: N passed, N failed" counts them all (the fuzzer as one test), and the exit status is 1
# if anything failed. A failed build still stops the command at once.
set -euo pipefail
source "$(dirname "$0")/env.sh"

need_packages "${WIN_PACKAGES[@]}" "${NATIVE_PACKAGES[@]}"
trap stop_started EXIT

passed=0
failed=0

# Runs ctest to the end and adds its counts to the totals. A run that fails without a failing
# test in its summary (ctest itself could not run, or a suite could not list its tests) counts
# as one failure, so that it cannot pass unseen.
run_ctest() {
    local log status=0 counts
    log=$(mktemp)
    ctest "$@" 2>&1 | tee "$log" || status=$?
    counts=$(sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+)$/\1 \2/p' "$log" | tail -n1)
    rm -f "$log"
    local run_failed=${counts% *} run_total=${counts#* }
    [ -n "$counts" ] || run_failed=0 run_total=0
    if [ "$status" -ne 0 ] && [ "$run_failed" -eq 0 ]; then
        say "ctest ended with status $status and no failing test in its summary: counted as one failure"
        run_failed=1 run_total=$((run_total + 1))
    fi
    passed=$((passed + run_total - run_failed))
    failed=$((failed + run_failed))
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
mark_test_display
start_wine
say "tests under Wine"
run_ctest --test-dir "$WIN_BUILD" --output-on-failure --no-tests=error "$@"
say "unit tests under Wine, built with undefined-behaviour traps"
# Every suite here is in the run above too: a filter that matches none of them is no fault.
run_ctest --test-dir "$WIN_CHECKED_BUILD" --output-on-failure -L "$(checked_suites_label)" "$@"
say "fuzzing"
if finish_fuzz; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo "tests: $passed passed, $failed failed"
if [ "$failed" -ne 0 ]; then exit 1; fi
