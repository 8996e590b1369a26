#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it over a copy of the seed corpus.
#   fuzz/run.sh [-t TARGET] BUILD_DIR RUNS [libFuzzer options, e.g. -jobs=8 -workers=8]
# TARGET is readdata (the data-file reader, the default), help (the help
# file reader) or datacheck (zuvka-check's checks and conversion). RUNS is the number of executions per job. Exits non-zero on
# any crash, leak or sanitizer report.
set -euo pipefail

target=readdata
if [ "${1:-}" = "-t" ] && [ $# -ge 2 ]; then
    target=$2
    shift 2
fi
case $target in
    readdata | help | datacheck) ;;
    *)
        echo "$0: unknown target $target" >&2
        exit 2
        ;;
esac
if [ $# -lt 2 ]; then
    echo "usage: $0 [-t readdata|help|datacheck] BUILD_DIR RUNS [libFuzzer options...]" >&2
    exit 2
fi
build=$1
runs=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUVKA_BUILD_FUZZ=ON -DZUVKA_BUILD_TESTS=OFF -DZUVKA_BUILD_BENCH=OFF \
    -DZUVKA_FUZZ_MSPACK_SOURCE="${ZUVKA_FUZZ_MSPACK_SOURCE:-}" >/dev/null
cmake --build "$build" --target "zuvka_fuzz_$target"
build=$(cd "$build" && pwd)

# Job logs, new inputs and crash artifacts stay in the build directory.
work=$build/fuzz-run
seeds=$src/fuzz/corpus
if [ "$target" = help ]; then
    work=$build/fuzz-run-help
    seeds=$build/fuzz/corpus-help # compiled by the build
fi
if [ "$target" = datacheck ]; then
    work=$build/fuzz-run-datacheck
fi
rm -rf "$work"
mkdir -p "$work/corpus"
cp "$seeds"/* "$work/corpus/"
cd "$work"

# Each input is written to a file; a memory file system keeps that cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$src/tests/lsan.supp

# A help page takes the viewer milliseconds, here some 100 at its limits;
# one that takes seconds to lay out froze the program, and is a fault (a
# timeout-* artifact). The pages that did took 8 s to 10 minutes here.
limits=()
if [ "$target" = help ]; then
    limits=(-timeout=5)
fi

status=0
"$build/fuzz/zuvka_fuzz_$target" -runs="$runs" -artifact_prefix="$work/" "${limits[@]}" "$@" \
    "$work/corpus" 2>&1 | tee "$work/fuzz.log" || status=$?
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
echo "zuvka_fuzz_$target: $total executions in all, corpus $(find "$work/corpus" -type f | wc -l) files"
if [ "$status" -ne 0 ]; then
    echo "zuvka_fuzz_$target: FAILED, see $work" >&2
fi
exit "$status"
