// How long a fill takes for the usual seven records, and for a 100 MB file
// that is read only as far as the table reaches.
#include "readdata.h"
#include "recordtable.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace zuvka;

QByteArray sevenRecords()
{
    const QString text = QStringLiteral(
        "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質\r\n"
        "酸素,O2,無色,無臭,少し重い,溶けにくい,水上置換,ものを燃やす\r\n"
        "水素,H2,無色,無臭,非常に軽い,溶けにくい,水上置換,燃えると水ができる\r\n"
        "二酸化炭素,CO2,無色,無臭,重い,少し溶ける,下方置換,石灰水を白くにごらせる\r\n"
        "アンモニア,NH3,無色,刺激臭,軽い,非常に溶けやすい,上方置換,水溶液はアルカリ性\r\n"
        "窒素,N2,無色,無臭,少し軽い,溶けにくい,水上置換,空気の約78％\r\n"
        "塩素,Cl2,黄緑色,刺激臭,重い,溶けやすい,下方置換,漂白作用・殺菌作用がある\r\n");
    QStringEncoder encode("windows-31j");
    return encode.encode(text);
}

// The files, written once for the whole run.
class Files {
public:
    Files()
    {
        if (!dir_.isValid())
            fail("cannot create a temporary directory");
        write(small(), sevenRecords());
        write(fourTimesSeven(), sevenRecords().repeated(4));
        QFile big(this->big());
        if (!big.open(QIODevice::WriteOnly))
            fail("cannot write the 100 MB file");
        const QByteArray block = sevenRecords().repeated(64 * 1024);
        for (qint64 size = 0; size < 100 * 1024 * 1024; size += block.size()) {
            if (big.write(block) != block.size())
                fail("cannot write the 100 MB file");
        }
        write(longField(), QByteArray(1024 * 1024, 'x') + ",b,c,d,e,f,g,h\r\n");
    }

    QString small() const { return dir_.filePath("seven.csv"); }
    QString fourTimesSeven() const { return dir_.filePath("twentyeight.csv"); }
    QString big() const { return dir_.filePath("big.csv"); }
    QString longField() const { return dir_.filePath("longfield.csv"); }

private:
    static void fail(const char* what)
    {
        qCritical("%s", what);
        std::exit(1);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            fail("cannot write a data file");
    }

    QTemporaryDir dir_;
};

const Files& files()
{
    static const Files instance;
    return instance;
}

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
    fill(state, files().big(), 23);
}

// A field without separators is read to its end, though only 64 KiB is kept.
void BM_readdata_1MBField(benchmark::State& state)
{
    fill(state, files().longField(), 1);
}

} // namespace

BENCHMARK(BM_readdata_sevenRecords);
BENCHMARK(BM_readdata_28Records);
BENCHMARK(BM_readdata_100MB);
BENCHMARK(BM_readdata_1MBField);

BENCHMARK_MAIN();
