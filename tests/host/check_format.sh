#!/usr/bin/env bash
# Every tracked C++ source (*.cpp, *.h) as .clang-format lays it out, checked with Debian 12's
# clang-format 14 without changing a file; names each file and line it would change. Another
# major version formats some constructs differently, so it is refused rather than trusted.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (Debian package clang-format)" >&2
    exit 1
fi
version=$(clang-format --version)
if ! [[ $version =~ version\ 14\. ]]; then
    echo "the check needs clang-format 14 (Debian 12's); found: $version" >&2
    exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
    echo "no tracked C++ sources found (not a git checkout?)" >&2
    exit 1
fi
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says ($version)"
