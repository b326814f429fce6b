#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks: Grelk's paints under Wine on a
# private Xvfb, Grelk's launch to first paint against Wine's floor (and once in a fresh prefix),
# then Cairo (a native program built here), matplotlib and gnuplot drawing the same plots; prints
# one table.
# --quick makes a short smoke run whose figures are too few to quote, without the cold start.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/bench.sh [--quick]

Installs what is missing, builds, and runs the benchmarks: Grelk's paints and its launch under
Wine on a private Xvfb, then Cairo, matplotlib and gnuplot drawing the same plots; prints one
table (bench/README.md says how to read it) and leaves it with the samples in bench/ in the build
folder. Fails, naming the step and its reason, if a benchmark fails, and after the table if a
pixel check fails, a figure has no samples or a benchmark reported an error.

  --quick      a short smoke run whose figures are too few to quote, without the cold start
  -h, --help   print this and exit
EOF
}
USAGE_ENVIRONMENT=(GRELK_BUILD GRELK_WINEPREFIX GRELK_LOCK_SECONDS WINEDEBUG)
quick=
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        --quick) quick=1 ;;
        *) usage_error "unknown argument: $1" ;;
    esac
    shift
done

source "$(dirname "$0")/env.sh"

need_packages "${BUILD_PACKAGES[@]}" "${WINE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

out=$GRELK_BUILD/bench
grelk_args=()
launch_args=()
peer_args=()
cairo_args=()
cold=
if [ -n "$quick" ]; then
    grelk_args=(--memory-paints 200 --blocks 10 --per-block 5 --scaling-samples 3)
    launch_args=(--runs 3)
    peer_args=(--matplotlib-paints 20 --gnuplot-paints 10 --warmup 2 --scaling-samples 3 --launch-runs 2)
    cairo_args=(--blocks 10 --per-block 5 --scaling-samples 3)
else
    cold=$out/cold-prefix # made for the cold start, removed after
fi

build_win --target Grelk grelk_bench grelk_launch launch_floor wine_warmup
# The Cairo peer, built natively with the host's compiler in Release, as the program's benchmarks are.
cairo_build=$GRELK_BUILD/bench-cairo
if [ ! -f "$cairo_build/build.ninja" ]; then
    cmake -S "$GRELK_ROOT/bench/peers/cairo" -B "$cairo_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$cairo_build" >&2
# The cold prefix's wineserver, if it still runs, and the prefix itself go with the rest.
stop_cold() {
    [ -n "$cold" ] && [ -d "$cold" ] || return 0
    WINEPREFIX=$cold "$WINESERVER" -k 2>/dev/null || true
    WINEPREFIX=$cold "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$cold"
}
trap 'stop_cold; stop_started' EXIT
rm -rf "$out/series" # the series files grelk_bench writes for the peers, afresh each run
mkdir -p "$out/series"
start_xvfb
if [ -n "$cold" ]; then
    rm -rf "$cold"
    (WINEPREFIX=$cold; ensure_prefix) # its wineserver has ended when this returns
    launch_args+=(--cold-prefix "$cold" --wine "$WINE64")
fi
start_wine

# measure WHAT TSV COMMAND...: one benchmark, its samples to TSV. One that fails logs its reason
# there (an "error" note) or on standard error: the step is named with its errors, or else the
# end of its TSV, and the command stops.
measure() {
    local what=$1 tsv=$2 status=0
    shift 2
    say "$what"
    "$@" >"$tsv" || status=$?
    [ "$status" -ne 0 ] || return 0
    if [ -s "$tsv" ]; then
        say "$what: failed with exit code $status; from $tsv:"
        { grep -a $'^note\terror\t' "$tsv" || tail -n 5 "$tsv"; } | sed 's/^/   /' >&2
    else
        say "$what: failed with exit code $status and wrote nothing to $tsv (its messages are above)"
    fi
    return "$status"
}

# Other work on the machine shows in every figure: the table notes the load before and after.
load_before=$(/usr/bin/python3 -s -B "$GRELK_ROOT/bench/report/report.py" --load-now)
measure "Grelk under Wine" "$out/grelk.tsv" \
    "$WINE64" "$WIN_BUILD/bench/paint/grelk_bench.exe" "${grelk_args[@]}" --lines-out "$out/grelk-lines.pgm" \
    --series-out "$out/series"
measure "launch to first paint: Grelk, Wine's floor${cold:+, then the cold start}" "$out/launch.tsv" \
    "$WINE64" "$WIN_BUILD/bench/launch/grelk_launch.exe" --grelk "$WIN_BUILD/Grelk.exe" \
    --floor "$WIN_BUILD/bench/launch/launch_floor.exe" "${launch_args[@]}"
stop_cold
measure "Cairo" "$out/cairo.tsv" \
    "$cairo_build/cairo_peer" "${cairo_args[@]}" --png "$out/peer-cairo.png" --grelk-lines "$out/grelk-lines.pgm"
# Debian's interpreter, whichever python3 comes first on PATH: the peers are Debian's packages.
# -s leaves the user's own site-packages out, -B writes no __pycache__ into the sources.
measure "matplotlib and gnuplot" "$out/peers.tsv" \
    /usr/bin/python3 -s -B "$GRELK_ROOT/bench/peers/peers.py" "${peer_args[@]}" --layout "$out/grelk.tsv" \
    --series "$out/series" --png-dir "$out"
# The table, then a FAILED line for each pixel check that failed, figure without samples or error.
if ! /usr/bin/python3 -s -B "$GRELK_ROOT/bench/report/report.py" --wine "$("$WINE64" --version)" \
    --load-before "$load_before" "$out/grelk.tsv" "$out/launch.tsv" "$out/cairo.tsv" \
    "$out/peers.tsv" | tee "$out/table.txt"; then
    say "the benchmark failed: see the FAILED lines above (also in $out/table.txt)"
    exit 1
fi
