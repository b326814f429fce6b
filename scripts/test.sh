#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the pure maths natively under
# AddressSanitizer and UndefinedBehaviorSanitizer, its fuzzer running alongside the rest for 20 s
# (GRELK_FUZZ_SECONDS); then the Windows build under Wine on a private Xvfb, and the unit test
# suites once more from a build with undefined-behaviour traps. The filters (-R, -E, -L, or
# anything after --) go to both Wine ctest runs; a filter that matches no test fails.
# A failing suite does not stop the rest: every run and the fuzzer go to the end, the closing line
# "tests: N passed, N failed, N skipped" counts them all (the fuzzer as one test; a test that
# skips says why, as the format check does off Debian 12), and the exit status is 1 if anything
# failed. A failed build still stops the command at once.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/test.sh [-R REGEX] [-E REGEX] [-L LABEL] [-- CTEST-ARGUMENT...]

Installs what is missing, builds, and runs every test: the plotting maths natively with
sanitizers and its fuzzer for 20 s, then every suite under Wine on a private Xvfb, and the unit
suites once more from a build with undefined-behaviour traps. Ends "tests: N passed, N failed,
N skipped"; fails if any failed. The filters go to both Wine ctest runs; the native tests and
the fuzzer always run. A filter that matches no test fails.

  -R REGEX     only the Wine tests whose names match (ctest -R), e.g. -R 'CDialog|PlotPixels'
  -E REGEX     leave out the Wine tests whose names match (ctest -E)
  -L LABEL     only the Wine tests with a label that matches (ctest -L)
  -- ...       everything after it goes to both Wine ctest runs as it is, e.g. -- -V
  -h, --help   print this and exit

The fuzzer's time is the native build's CMake setting GRELK_FUZZ_SECONDS (default 20):
cmake -DGRELK_FUZZ_SECONDS=60 <build folder>/native
EOF
}
USAGE_ENVIRONMENT=(GRELK_BUILD GRELK_WINEPREFIX GRELK_LOCK_SECONDS WINEDEBUG)
ctest_arguments=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        -R | -E | -L)
            option_value "$@"
            [ -n "$2" ] || usage_error "$1 needs a value that is not empty"
            ctest_arguments+=("$1" "$2")
            shift 2 ;;
        --)
            shift
            ctest_arguments+=("$@")
            break ;;
        *) usage_error "unknown argument: $1" ;;
    esac
done
set -- "${ctest_arguments[@]}" # the body hands "$@" to ctest

source "$(dirname "$0")/env.sh"

trap_signals
need_packages "${BUILD_PACKAGES[@]}" "${WINE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}" \
    "${TEST_PACKAGES[@]}" "${NATIVE_PACKAGES[@]}"

passed=0
failed=0
skipped=0

# Runs ctest to the end and adds its counts to the totals. A run that fails without a failing
# test in its summary (ctest itself could not run, a suite could not list its tests, or no test
# was found where one must be) counts as one failure, so that it cannot pass unseen.
run_ctest() {
    local log=$GRELK_TMP/ctest.log status=0 counts run_skipped
    step ctest --output-log "$log" "$@" || status=$?
    counts=$(sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+)$/\1 \2/p' "$log" | tail -n1)
    # ctest lists a test that skipped (SKIP_RETURN_CODE) among those that "did not run".
    run_skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
    local run_failed=${counts% *} run_total=${counts#* }
    [ -n "$counts" ] || run_failed=0 run_total=0
    if [ "$status" -ne 0 ] && [ "$run_failed" -eq 0 ]; then
        say "ctest ended with status $status and no failing test in its summary: counted as one failure"
        run_failed=1 run_total=$((run_total + 1))
    fi
    passed=$((passed + run_total - run_failed - run_skipped))
    failed=$((failed + run_failed))
    skipped=$((skipped + run_skipped))
}

make_tmp
build_native
stage "the native tests"
run_ctest --test-dir "$NATIVE_BUILD" --output-on-failure -j2 -LE fuzz
stage "fuzzing the plotting maths in the background"
start_fuzz

build_win
build_win_checked
start_xvfb
start_wine
stage "the tests under Wine"
run_ctest --test-dir "$WIN_BUILD" --output-on-failure --no-tests=error "$@"
stage "the unit tests under Wine, built with undefined-behaviour traps"
# Every suite here is in the run above too: a filter that matches none of them is no fault. With
# no filter a run that finds no test fails: the suites' labels (grelk_test) no longer match the
# label expression, and it would pass having run nothing.
checked=(--test-dir "$WIN_CHECKED_BUILD" --output-on-failure -L "$(checked_suites_label)")
[ $# -gt 0 ] || checked+=(--no-tests=error)
run_ctest "${checked[@]}" "$@"
stage "waiting for the fuzzer"
if finish_fuzz; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo "tests: $passed passed, $failed failed, $skipped skipped"
if [ "$failed" -ne 0 ]; then exit 1; fi
