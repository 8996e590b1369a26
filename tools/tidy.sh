#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy) over every source file of the clang
# build, and clang-format's check of every C++ file git knows.
# Usage: tools/tidy.sh [JOBS]   Needs clang-tidy and clang-format (Debian
# clang-tidy, clang-format); builds the clang preset for its compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
cmake --preset clang >/dev/null
# moc and the other generated files must exist for the sources to parse.
cmake --build --preset clang >/dev/null
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
files=$(git ls-files '*.cpp' | sed "s|^|$PWD/|" | paste -sd'|')
"$tidy" -p build/clang -quiet -j "$jobs" "^($files)\$" > build/clang/tidy.log 2>&1 || {
    grep -E "(warning|error):" build/clang/tidy.log | sort -u
    echo "tidy.sh: clang-tidy found problems (build/clang/tidy.log)" >&2
    exit 1
}
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "tidy.sh: clang-tidy and clang-format found nothing"
