// How long a fill takes for the usual seven records, and for 100 MB files,
// well-formed or not, each of which a read goes through only in part.
#include "bench/datafiles.h"
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zuvka;
using zuvka::bench::files;
using zuvka::bench::sevenRecords;

void fill(benchmark::State& state, const QString& path, int expectedRecords)
{
    auto table = std::make_unique<RecordTable>();
    qint16 nrec = 0;
    for (auto _ : state) {
        const ReadResult result = readdata(*table, nrec, path);
        benchmark::DoNotOptimize(result.opened);
        benchmark::ClobberMemory();
    }
    if (nrec != expectedRecords)
        state.SkipWithError("unexpected record count");
    state.counters["nrec"] = nrec;
}

void BM_readdata_sevenRecords(benchmark::State& state)
{
    fill(state, files().small(), 7);
}

// The same first 22 records as the 100 MB file, in a small file.
void BM_readdata_28Records(benchmark::State& state)
{
    fill(state, files().fourTimesSeven(), 23);
}

void BM_readdata_100MB(benchmark::State& state)
{
    fill(state, files().big("big.csv", {}, sevenRecords()), 23);
}

// A field without separators keeps 64 KiB; the read goes on to its end.
void BM_readdata_1MBField(benchmark::State& state)
{
    fill(state, files().longField(), 1);
}

// 100 MB files that are no data files; none is read further than the bound.
void BM_readdata_100MB_blanks(benchmark::State& state)
{
    fill(state, files().big("blanks.csv", {}, " "), 1);
}

void BM_readdata_100MB_afterQuote(benchmark::State& state)
{
    fill(state, files().big("afterquote.csv", "\"a\"", "x"), 1);
}

void BM_readdata_100MB_oneField(benchmark::State& state)
{
    fill(state, files().big("onefield.csv", {}, "x"), 1);
}

// One field of kanji whose bytes can each lead a pair: where the cap cuts
// it, the reader must find the last character's start.
void BM_readdata_100MB_kanji(benchmark::State& state)
{
    fill(state, files().big("kanji.csv", {}, "\x88\x9F"), 1);
}

void BM_readdata_100MB_unterminatedQuote(benchmark::State& state)
{
    fill(state, files().big("unterminated.csv", "\"", "x,\r\n"), 1);
}

// Unassigned pairs, in fields just under the cap: the most decoding a read
// can meet.
void BM_readdata_100MB_badPairs(benchmark::State& state)
{
    fill(state,
         files().big("badpairs.csv", {}, QByteArray("\x85\x40").repeated(32 * 1024 - 1) + ","), 3);
}

void BM_readdata_100MB_lineEnds(benchmark::State& state)
{
    fill(state, files().big("lineends.csv", {}, "\r\n"), 23);
}

} // namespace

BENCHMARK(BM_readdata_sevenRecords);
BENCHMARK(BM_readdata_28Records);
BENCHMARK(BM_readdata_100MB);
BENCHMARK(BM_readdata_1MBField);
BENCHMARK(BM_readdata_100MB_blanks);
BENCHMARK(BM_readdata_100MB_afterQuote);
BENCHMARK(BM_readdata_100MB_oneField);
BENCHMARK(BM_readdata_100MB_kanji);
BENCHMARK(BM_readdata_100MB_unterminatedQuote);
BENCHMARK(BM_readdata_100MB_badPairs);
BENCHMARK(BM_readdata_100MB_lineEnds);

BENCHMARK_MAIN();
