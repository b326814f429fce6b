#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks: Grelk's paints under Wine on a
# private Xvfb, then matplotlib and gnuplot drawing the same plots; prints one table.
# --quick makes a short smoke run whose figures are too few to quote.
set -euo pipefail
source "$(dirname "$0")/env.sh"

BENCH_PACKAGES=(python3-matplotlib gnuplot-nox)
need_packages "${WIN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

grelk_args=()
peer_args=()
if [ "${1:-}" = --quick ]; then
    grelk_args=(--memory-paints 200 --blocks 10 --per-block 5 --scaling-samples 3)
    peer_args=(--matplotlib-paints 20 --gnuplot-paints 10 --warmup 2)
fi

build_win --target grelk_bench wine_warmup
trap stop_started EXIT
start_xvfb
start_wine

out=$GRELK_BUILD/bench
mkdir -p "$out"
load_before=$(cut -d' ' -f1 /proc/loadavg) # other work on the machine shows in every figure
say "Grelk under Wine"
"$WINE64" "$WIN_BUILD/bench/grelk_bench.exe" "${grelk_args[@]}" >"$out/grelk.tsv"
say "matplotlib and gnuplot"
# Debian's interpreter, whichever python3 comes first on PATH: the peers are Debian's packages.
/usr/bin/python3 "$GRELK_ROOT/bench/peers.py" "${peer_args[@]}" --png-dir "$out" >"$out/peers.tsv"
/usr/bin/python3 "$GRELK_ROOT/bench/report.py" --wine "$("$WINE64" --version)" --load-before "$load_before" "$out/grelk.tsv" "$out/peers.tsv" | tee "$out/table.txt"
