/*
 * Checks the assets the program runs with: the sample gas table, two sounds and the icons compiled
 * into the binary. The table is tested twice, once through readdata and once as raw bytes, so a
 * parsing slip and an encoding slip show up separately. The sounds go through a small WAV parser
 * here, which reports trouble in an error string instead of failing by itself, and the test then
 * judges rate, length and loudness from the samples. Sounds are looked up under ZUVKA_RUNTIME_DIR,
 * which must be set before the run.
 */
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace zuvka;

namespace {

QString runtimeFile(const QString& name)
{
    // With the variable unset the directory is empty and the name is looked up from the working
    // directory.
    return QDir(qEnvironmentVariable("ZUVKA_RUNTIME_DIR")).filePath(name);
}

// The parts of a WAV file the player depends on.
struct Wave {
    // Also set when a chunk is broken or missing, so check it before using the other two fields.
    QString error; // empty when the file is 16-bit mono PCM as written by the build
    quint32 rate = 0;
    QList<qint16> samples;
};

Wave readWave(const QString& path)
{
    Wave wave;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wave.error = "cannot open " + path;
        return wave;
    }
    const QByteArray bytes = file.readAll();
    // Both readers take a byte offset and check no bounds. Each caller first makes sure that the
    // bytes are there.
    const auto u16 = [&](qsizetype at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        wave.error = "not a RIFF/WAVE file";
        return wave;
    }
    // The RIFF size leaves out the 8 bytes of tag and size before it: a 1000-byte file must say
    // 992.
    if (u32(4) != quint32(bytes.size() - 8)) {
        wave.error = "RIFF size does not match the file";
        return wave;
    }
    bool haveFormat = false;
    // A chunk header is 8 bytes, so the walk stops when fewer than that remain.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(at + 4);
        const qsizetype body = at + 8;
        // Checked before the body is touched, which keeps the reads below inside the file.
        if (body + qsizetype(size) > bytes.size()) {
            wave.error = "chunk " + QString::fromLatin1(id) + " runs past the end";
            return wave;
        }
        if (id == "fmt ") {
            // The size test must come first, as the last field read ends at byte 16 of the body.
            // Format 1 is plain PCM, then come one channel and 16 bits a sample.
            if (size < 16 || u16(body) != 1 || u16(body + 2) != 1 || u16(body + 14) != 16) {
                wave.error = "not 16-bit mono PCM";
                return wave;
            }
            wave.rate = u32(body + 4);
            haveFormat = true;
        } else if (id == "data") {
            // An odd last byte is dropped, since it makes no whole sample.
            for (qsizetype i = 0; i + 1 < qsizetype(size); i += 2)
                wave.samples.append(qint16(u16(body + i)));
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat || wave.samples.isEmpty())
        wave.error = "no fmt or no data chunk";
    return wave;
}

// Largest magnitude in samples [from, to). The range is clamped to the list, and an empty one
// gives 0.
int peak(const QList<qint16>& samples, qsizetype from, qsizetype to)
{
    int p = 0;
    // Widened to int because -32768 has no positive counterpart in 16 bits.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, samples.size()); ++i)
        p = std::max(p, std::abs(int(samples[i])));
    return p;
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void dataFileReadsAsHeadingsAndSixGases()
    {
        RecordTable table;
        qint16 nrec = 0;
        const ReadResult result = readdata(table, nrec, test::sampleDataPath());
        QVERIFY2(result.opened, qPrintable(result.reason));
        QCOMPARE(nrec, qint16(7));

        const QStringList headings = {"気体名", "化学式",         "色",
                                      "におい", "空気と比べた時", "水に対する溶け方",
                                      "集め方", "その他の性質"};
        // Cells count from 1 and row 1 holds the headings, so column 1 is compared with
        // headings[0].
        for (int column = 1; column <= 8; ++column)
            QCOMPARE(table.cell(1, column), headings[column - 1]);

        const QString formulas[6] = {"Ｏ2", "Ｈ2", "ＣＯ2", "ＮＨ3", "Ｎ2", "Ｃｌ2"};
        for (int gas = 0; gas < 6; ++gas) {
            const int row = gas + 2;
            QCOMPARE(table.cell(row, 1), test::gasNames[gas]);
            QCOMPARE(table.cell(row, 2), formulas[gas]);
            for (int column = 3; column <= 8; ++column)
                QVERIFY2(!table.cell(row, column).isEmpty(),
                         qPrintable(QString("row %1 column %2 is empty").arg(row).arg(column)));
        }
        // The notes are one line each in the table, so no line break may be left in them.
        for (int row = 2; row <= 7; ++row)
            QVERIFY(!table.cell(row, 8).contains(u'\r') && !table.cell(row, 8).contains(u'\n'));
    }

    void dataFileIsCp932WithCrLf()
    {
        QFile file(test::sampleDataPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!decodeCp932(bytes).contains(QChar::ReplacementCharacter));
        QVERIFY(bytes.endsWith("\r\n"));
        // Equal counts mean that each LF has its CR. One bare LF would raise only the first count.
        QCOMPARE(bytes.count("\n"), 7);
        QCOMPARE(bytes.count("\r\n"), 7);
    }

    void sound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("atari") << "atari.wav";
        QTest::addRow("hazure") << "hazure.wav";
    }

    void sound()
    {
        QFETCH(QString, name);
        const Wave wave = readWave(runtimeFile(name));
        QVERIFY2(wave.error.isEmpty(), qPrintable(wave.error));
        QVERIFY(wave.rate == 22050 || wave.rate == 44100);

        // The rate check above keeps this above zero. It rounds down: 22050 gives 22, so 50 * ms
        // is 1100 samples.
        const qsizetype ms = wave.rate / 1000;
        const double seconds = double(wave.samples.size()) / wave.rate;
        QVERIFY2(seconds < 1.0, qPrintable(QString("%1 s").arg(seconds)));

        // Audible at once, loud but not clipping, and fading in and out
        // from silence so neither end clicks.
        QVERIFY(peak(wave.samples, 0, 50 * ms) > 8000);
        const int top = peak(wave.samples, 0, wave.samples.size());
        QVERIFY2(top > 20000 && top < 32000, qPrintable(QString("peak %1").arg(top)));
        QVERIFY(std::abs(int(wave.samples.first())) < 100);
        QCOMPARE(peak(wave.samples, wave.samples.size() - 50 * ms, wave.samples.size()), 0);
    }

    // The icon lives in a static library, where a resource is easily left
    // out of the link.
    void iconIsCompiledIn()
    {
        // A resource that was not linked in gives a null image, whose size differs from the one
        // expected.
        const QImage icon(":/zuvka.png");
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(QImage(":/zuvka-256.png").size(), QSize(256, 256));
    }
};

// QImage needs no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
