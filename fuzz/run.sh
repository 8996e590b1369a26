#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it over a copy of the seed corpus.
#   fuzz/run.sh BUILD_DIR RUNS [libFuzzer options, e.g. -jobs=14 -workers=14]
# RUNS is the number of executions per job. Exits non-zero on any crash, leak
# or sanitizer report.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR RUNS [libFuzzer options...]" >&2
    exit 2
fi
build=$1
runs=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUVKA_BUILD_FUZZ=ON -DZUVKA_BUILD_TESTS=OFF -DZUVKA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zuvka_fuzz_readdata
build=$(cd "$build" && pwd)

# Job logs, new inputs and crash artifacts stay in the build directory.
work=$build/fuzz-run
rm -rf "$work"
mkdir -p "$work/corpus"
cp "$src"/fuzz/corpus/* "$work/corpus/"
cd "$work"

# Each input is written to a file; a memory file system keeps that cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
"$build/fuzz/zuvka_fuzz_readdata" -runs="$runs" -artifact_prefix="$work/" "$@" "$work/corpus" \
    2>&1 | tee "$work/fuzz.log" || status=$?
# With -jobs the reports are in the jobs' logs (fuzz-N.log).
if grep -qE 'ERROR: |runtime error:' "$work"/*.log; then
    status=1
fi
for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    if [ -e "$artifact" ]; then
        status=1
    fi
done

# The jobs' logs are echoed into fuzz.log too; count each run once.
logs=$(ls "$work"/fuzz-[0-9]*.log 2>/dev/null || echo "$work/fuzz.log")
# shellcheck disable=SC2086
total=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' $logs | awk '{ n += $1 } END { print n + 0 }')
echo "zuvka_fuzz_readdata: $total executions in all, corpus $(find "$work/corpus" -type f | wc -l) files"
if [ "$status" -ne 0 ]; then
    echo "zuvka_fuzz_readdata: FAILED, see $work" >&2
fi
exit "$status"
