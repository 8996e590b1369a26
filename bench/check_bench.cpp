// How long zuvka-check takes, the report included: on the shipped data file,
// and on 100 MB files, of which it reads the first 1 MiB as the program does.
#include "bench/datafiles.h"
#include "check/datacheck.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zuvka::check;
using zuvka::bench::files;
using zuvka::bench::sevenRecords;

void check(benchmark::State& state, const QString& path, CheckResult::Status expected)
{
    CheckResult result;
    for (auto _ : state) {
        result = checkDataFile(path);
        benchmark::DoNotOptimize(reportText(result, 80));
    }
    if (result.status != expected)
        state.SkipWithError(
            qPrintable(QStringLiteral("unexpected verdict:\n") + reportText(result, 80)));
}

void BM_check_shipped(benchmark::State& state)
{
    check(state, QStringLiteral(ZUVKA_SHIPPED_DATA), CheckResult::Clean);
}

// Seven records over and over: the 22 read, the rest only counted.
void BM_check_100MB(benchmark::State& state)
{
    check(state, files().big("big.csv", {}, sevenRecords()), CheckResult::Clean);
}

// A blank line after the headings: every record shifted, mended and checked
// again.
void BM_check_100MB_shifted(benchmark::State& state)
{
    QByteArray head = sevenRecords();
    head.insert(head.indexOf("\r\n") + 2, "\r\n");
    check(state, files().big("shifted.csv", head, sevenRecords()), CheckResult::ToFix);
}

void BM_check_100MB_lineEnds(benchmark::State& state)
{
    check(state, files().big("lineends.csv", {}, "\r\n"), CheckResult::ToFix); // empty
}

void BM_check_100MB_badPairs(benchmark::State& state)
{
    check(state,
          files().big("badpairs.csv", {}, QByteArray("\x85\x40").repeated(32 * 1024 - 1) + ","),
          CheckResult::ToFix);
}

} // namespace

BENCHMARK(BM_check_shipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_check_100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_check_100MB_shifted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_check_100MB_lineEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_check_100MB_badPairs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
