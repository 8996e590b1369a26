#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy) over every C++ source file git knows,
# the fuzz harnesses too, and clang-format's check of every C++ file.
# The Windows-only sources (*_win.cpp, winmm*.cpp) are built and checked by
# the compiler only in the Windows build, which this machine's clang cannot
# parse; any other file without a compile command is an error.
# Usage: tools/tidy.sh [JOBS]   Needs clang-tidy and clang-format (Debian
# clang-tidy, clang-format); builds the clang preset for its compile commands.
# With ZUVKA_TIDY_CACHE=FOLDER, a source whose preprocessed text, flags and
# checks were found clean before (by any clone) is not read again.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
cmake --preset clang >/dev/null
# moc and the other generated files must exist for the sources to parse.
cmake --build --preset clang >/dev/null
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
sources=$(git ls-files '*.cpp' | grep -Ev '(_win|/winmm[^/]*)\.cpp$')
missing=$(for f in $sources; do
    grep -qF "\"file\": \"$PWD/$f\"" build/clang/compile_commands.json || echo "$f"
done)
if [ -n "$missing" ]; then
    echo "tidy.sh: no compile command for:" $missing >&2
    exit 1
fi
checked=$sources
cache=${ZUVKA_TIDY_CACHE:-}
if [ -n "$cache" ]; then
    mkdir -p "$cache"
    find "$cache" -type f -mtime +90 -delete
    # shellcheck disable=SC2086 # one word per file
    checked=$(python3 tools/tidycache.py todo "$cache" build/clang/compile_commands.json \
        build/clang/tidy.keys $sources)
fi
if [ -n "$checked" ]; then
    files=$(echo "$checked" | sed "s|^|$PWD/|" | paste -sd'|')
    "$tidy" -p build/clang -quiet -j "$jobs" "^($files)\$" > build/clang/tidy.log 2>&1 || {
        grep -E "(warning|error):" build/clang/tidy.log | sort -u
        echo "tidy.sh: clang-tidy found problems (build/clang/tidy.log)" >&2
        exit 1
    }
fi
[ -z "$cache" ] || python3 tools/tidycache.py clean "$cache" build/clang/tidy.keys
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "tidy.sh: clang-tidy and clang-format found nothing in $(echo "$sources" | wc -l) files" \
    "($(echo -n "$checked" | grep -c '^' || true) read by clang-tidy now)"
