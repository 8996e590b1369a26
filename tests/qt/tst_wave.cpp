// The wave parser: what may reach the sound module, from the file's bytes.

#include "shell/qt/wave.h"

#include <QtEndian>
#include <QTest>

using namespace zuvka;

namespace {

// Writes the low `bytes` bytes of `v`, least significant first, as RIFF stores its numbers:
// le(0xFFFE, 2) gives FE FF.
QByteArray le(quint32 v, int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The size field counts the body without its pad byte: "abc" is stored with size 3 but takes 8 + 3
// + 1 = 12 bytes. `id` must have four characters, hence the space in "fmt ".
QByteArray chunk(const char* id, const QByteArray& body, bool pad = true)
{
    QByteArray c = QByteArray(id, 4) + le(quint32(body.size()), 4) + body;
    if (pad && body.size() % 2)
        c += '\0';
    return c;
}

// The 16-byte body of a format chunk. A negative `blockAlign` derives it from the other fields, so
// 2 channels of 8 bits give 2; a row passes its own value to contradict them.
QByteArray fmt(int channels, int rate, int bits, int tag = 1, int blockAlign = -1)
{
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) +
           le(bits, 2);
}

// The size leaves out the first eight bytes, so it is 4, for "WAVE", when there are no chunks.
QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le(quint32(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// Eight bytes are four whole frames both in 16-bit mono and in 8-bit stereo, so the rows can share
// them.
const QByteArray samples = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
const QByteArray mono16 = chunk("fmt ", fmt(1, 44100, 16));

} // namespace

class TestWave : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void canonicalFileParsesTheSame();
};

void TestWave::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("channels"); // 0: refused
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("played");

    const QByteArray data = chunk("data", samples);
    QTest::addRow("16-bit mono") << riff(mono16 + data) << 1 << 44100 << 16 << samples;
    QTest::addRow("8-bit stereo, 8 kHz")
        << riff(chunk("fmt ", fmt(2, 8000, 8)) + data) << 2 << 8000 << 8 << samples;
    QTest::addRow("96 kHz") << riff(chunk("fmt ", fmt(1, 96000, 16)) + data) << 1 << 96000 << 16
                            << samples;
    QTest::addRow("fmt of 18 bytes (cbSize)")
        << riff(chunk("fmt ", fmt(1, 22050, 16) + le(0, 2)) + data) << 1 << 22050 << 16 << samples;
    QTest::addRow("unknown chunks, odd and padded, skipped")
        << riff(chunk("LIST", "abc") + mono16 + chunk("fact", le(4, 4)) + data) << 1 << 44100 << 16
        << samples;
    // The size in the RIFF header is not relied on: 0 here, and the chunks are still found.
    QTest::addRow("RIFF size wrong")
        << ("RIFF" + le(0, 4) + "WAVE" + mono16 + data) << 1 << 44100 << 16 << samples;
    // Nine bytes at two bytes a frame: the ninth is half a sample and goes.
    QTest::addRow("half a frame at the end dropped")
        << riff(mono16 + chunk("data", samples + 'x')) << 1 << 44100 << 16 << samples;
    QTest::addRow("bytes after the data chunk")
        << riff(mono16 + data) + "trailing" << 1 << 44100 << 16 << samples;

    // Zero channels is the mark parse() takes for a refusal; the other columns are then not looked
    // at.
    auto refused = [](const char* name, const QByteArray& file) {
        QTest::addRow("%s", name) << file << 0 << 0 << 0 << QByteArray();
    };
    refused("empty", QByteArray());
    refused("not RIFF", "RIFX" + riff(mono16 + data).mid(4));
    refused("not WAVE", "RIFF" + le(100, 4) + "AVI " + mono16 + data);
    refused("header only", riff(QByteArray()));
    refused("1 Hz", riff(chunk("fmt ", fmt(1, 1, 16)) + data));
    refused("7999 Hz", riff(chunk("fmt ", fmt(1, 7999, 16)) + data));
    refused("96001 Hz", riff(chunk("fmt ", fmt(1, 96001, 16)) + data));
    // As an unsigned 32-bit field, -1 is 4294967295 Hz.
    refused("4 GHz", riff(chunk("fmt ", fmt(1, -1, 16)) + data));
    // The block align is given as 2 because the derived one would be 0, and the channel count
    // alone should be wrong.
    refused("no channels", riff(chunk("fmt ", fmt(0, 44100, 16, 1, 2)) + data));
    refused("3 channels", riff(chunk("fmt ", fmt(3, 44100, 16)) + data));
    refused("24 bits", riff(chunk("fmt ", fmt(1, 44100, 24)) + data));
    refused("float", riff(chunk("fmt ", fmt(1, 44100, 32, 3)) + data));
    refused("extensible", riff(chunk("fmt ", fmt(1, 44100, 16, 0xFFFE)) + data));
    // Two channels of 16 bits need 4 bytes a frame; the field says 2.
    refused("block align wrong", riff(chunk("fmt ", fmt(2, 44100, 16, 1, 2)) + data));
    // Fourteen bytes end just before the bits per sample.
    refused("fmt too short", riff(chunk("fmt ", fmt(1, 44100, 16).left(14)) + data));
    refused("data before fmt", riff(data + mono16));
    refused("no data chunk", riff(mono16 + chunk("LIST", "abcd")));
    refused("no samples", riff(mono16 + chunk("data", QByteArray())));
    refused("data chunk claims 4 GB", riff(mono16 + "data" + le(0xFFFFFF00u, 4) + samples));
    refused("data chunk one byte longer than the file",
            riff(mono16 + "data" + le(quint32(samples.size() + 1), 4) + samples));
    refused("unknown chunk past the end", riff(mono16 + "LIST" + le(100, 4) + "ab" + data));
    // Stepping over a pad that is not there swallows the "f" of "fmt ", so the next id and size
    // are read one byte late.
    refused("odd chunk without its pad", riff(chunk("LIST", "abc", false) + mono16 + data));
}

void TestWave::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(QByteArray, played);
    const std::optional<Wave> wave = parseWave(file);
    QCOMPARE(wave.has_value(), channels != 0);
    // A refused row ends here, as there is no wave to look into.
    if (!wave)
        return;
    QCOMPARE(wave->channels, channels);
    QCOMPARE(wave->sampleRate, rate);
    QCOMPARE(wave->bitsPerSample, bits);
    QCOMPARE(wave->samples().toByteArray(), played);
}

// What the module gets is a plain 44-byte header and the samples, which
// winmm and any other player read as the same sound.
void TestWave::canonicalFileParsesTheSame()
{
    // Ten bytes of data are five stereo frames, so nothing is dropped; the LIST chunk must be gone
    // from the result.
    const auto wave = parseWave(riff(chunk("LIST", "abc") + chunk("fmt ", fmt(2, 22050, 8)) +
                                     chunk("data", samples + "xy")));
    QVERIFY(wave);
    QCOMPARE(wave->file.size(), Wave::headerSize + samples.size() + 2);
    // With 44 bytes of header and 10 of samples the file has 54 bytes, and its size field says 46.
    QCOMPARE(wave->file.left(12), "RIFF" + le(quint32(wave->file.size() - 8), 4) + "WAVE");
    QCOMPARE(wave->file.mid(12, 24), chunk("fmt ", fmt(2, 22050, 8)));
    const auto again = parseWave(wave->file);
    QVERIFY(again);
    // Parsing its own output changes nothing, so a file may pass through the parser twice.
    QCOMPARE(again->file, wave->file);
}

QTEST_APPLESS_MAIN(TestWave)
#include "tst_wave.moc"
