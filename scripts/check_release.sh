#!/usr/bin/env bash
# Checks that the release is reproducible: clones the committed HEAD twice, into folders of
# different names and depths, runs scripts/release.sh in each one after the other (so at
# different times), and compares the two zips byte for byte. Uncommitted changes are not part of
# the check. Prints both SHA-256 sums; the exit status is 1 if they differ.
set -euo pipefail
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
