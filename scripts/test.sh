#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the pure maths natively under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows build under Wine on a
# private Xvfb. Extra arguments go to the Wine ctest run (for example -R DrawDemoPlots).
set -euo pipefail
source "$(dirname "$0")/env.sh"

need_packages "${WIN_PACKAGES[@]}" "${NATIVE_PACKAGES[@]}"
trap stop_started EXIT

say "native build with sanitizers"
build_native
ctest --test-dir "$NATIVE_BUILD" --output-on-failure -j2

say "Windows build"
build_win
start_xvfb
start_wine
say "tests under Wine"
ctest --test-dir "$WIN_BUILD" --output-on-failure "$@"
