#!/usr/bin/env bash
# Every tracked C++ source (*.cpp, *.h) as .clang-format lays it out, checked with Debian 12's
# clang-format 14 without changing a file; names each file and line it would change. Another
# major version formats some constructs differently, so it is refused rather than trusted. On
# another Debian release (13 has clang-format 19 only) the check is skipped, saying so: ctest
# counts exit status 77 as skipped (SKIP_RETURN_CODE), and the verdict stays Debian 12's.
set -euo pipefail
cd "$(dirname "$0")/../.."

release=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ "$release" != 12 ]; then
    echo "skipped: the format check runs on Debian 12 only, with its clang-format 14.0.6;" \
        "this is Debian ${release:-of no version}, whose clang-format lays out some constructs" \
        "otherwise"
    exit 77
fi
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
