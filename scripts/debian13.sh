#!/usr/bin/env bash
# Proves the committed HEAD on Debian 13 (Wine 10) from this machine: makes a Debian 13 root once
# from Debian's archive (mmdebstrap), brings a clean checkout of HEAD into it, runs the test
# command there, then the run command headless, and holds its screenshot to docs/grelk.png.
# Everything in the root runs in a private mount and PID namespace (tools/debian_root.py), so that
# no mount and no process outlives the command, even when it is killed.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF_USAGE'
usage: scripts/debian13.sh [--remove] [-R REGEX] [-E REGEX] [-L LABEL] [-- CTEST-ARGUMENT...]

Proves the committed HEAD on Debian 13 with Wine 10: makes a Debian 13 root once in
debian13/root in the build folder (mmdebstrap from the mirror this machine uses; about 2
minutes and 130 MB, then 8 to 10 GB once the commands have installed and built there), brings
a clean checkout of HEAD into it (uncommitted changes are not part of it), runs
scripts/test.sh there, then scripts/run.sh headless, and holds the screenshot to
docs/grelk.png (its client area, under another Wine than the one that drew it). Ends
"tests: N passed, N failed" with the test command's count in the root; fails if the test
command, the run command or the comparison fails.

  --remove     remove the root, and do nothing else
  -R, -E, -L   go to the test command in the root, as scripts/test.sh takes them
  -- ...       everything after it goes to the test command in the root
  -h, --help   print this and exit
EOF_USAGE
}
USAGE_ENVIRONMENT=(GRELK_BUILD GRELK_LOCK_SECONDS)
remove=
test_arguments=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        --remove) remove=1; shift ;;
        -R | -E | -L)
            option_value "$@"
            [ -n "$2" ] || usage_error "$1 needs a value that is not empty"
            test_arguments+=("$1" "$2")
            shift 2 ;;
        --)
            test_arguments+=("$@")
            break ;;
        *) usage_error "unknown argument: $1" ;;
    esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${GRELK_BUILD:-$root/build}")
if [ -n "$remove" ]; then
    exec python3 -B "$root/tools/debian_root.py" remove "$build/debian13/root"
fi
command -v mmdebstrap >/dev/null || [ "$(id -u)" -ne 0 ] || {
    printf '== installing mmdebstrap\n' >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap \
        >/dev/null
}
exec python3 -B "$root/tools/debian_root.py" prove "$build/debian13/root" --source "$root" \
    --release 13 -- "${test_arguments[@]}"
