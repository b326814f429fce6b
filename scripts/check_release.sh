#!/usr/bin/env bash
# Checks that the release is reproducible: clones the committed HEAD twice, into folders of
# different names and depths, runs scripts/release.sh in each one after the other (so at
# different times), and compares the two zips byte for byte. Uncommitted changes are not part of
# the check. Prints both SHA-256 sums; the exit status is 1 if they differ.
set -euo pipefail
source "$(dirname "$0")/arguments.sh"

usage() {
    cat <<'EOF'
usage: scripts/check_release.sh [-h | --help]

Checks that the release is reproducible: runs scripts/release.sh in two fresh clones of the
committed HEAD, in folders of different names and depths, one after the other, and compares the
two zips byte for byte. Prints both SHA-256 sums; fails if they differ. Uncommitted changes are
not part of the check, and GRELK_BUILD is not used: each clone builds in its own build/.

  -h, --help   print this and exit
EOF
}
USAGE_ENVIRONMENT=(TMPDIR SOURCE_DATE_EPOCH)
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) show_help ;;
        *) usage_error "unknown argument: $1" ;;
    esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

zips=()
for folder in "$work/a" "$work/second/clone-b"; do
    git clone -q "$root" "$folder"
    printf '== release in %s\n' "$folder" >&2
    zips+=("$(env -u GRELK_BUILD "$folder/scripts/release.sh" | tail -n1)")
done
sha256sum "${zips[@]}"
if cmp "${zips[@]}"; then
    echo "reproducible: the two zips are identical"
else
    mkdir -p "$work/x" "$work/y"
    (cd "$work/x" && unzip -q "${zips[0]}") && (cd "$work/y" && unzip -q "${zips[1]}")
    cmp -l "$work/x/Grelk.exe" "$work/y/Grelk.exe" | head -n 20 || true
    echo "NOT reproducible: the zips differ"
    exit 1
fi
