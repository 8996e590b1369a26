#include "gasdata/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using zuvka::cp932Code;
using zuvka::decodeCp932;
using zuvka::encodeCp932;

namespace {

// ICU's windows-31j, the table the source's one was made from. Windows
// builds have no ICU: there the comparisons are skipped.
bool haveIcu()
{
    return QStringDecoder("windows-31j").isValid();
}

QString icuDecode(QByteArrayView bytes)
{
    QStringDecoder icu("windows-31j", QStringConverter::Flag::Stateless);
    return icu.decode(bytes);
}

// The code ICU writes for `c` where reading it back gives `c`; -1 where ICU
// has none or writes a look-alike ("best fit").
int icuCode(char32_t c)
{
    QStringEncoder icu("windows-31j", QStringConverter::Flag::Stateless);
    const QString text = QString::fromUcs4(&c, 1);
    const QByteArray bytes = icu.encode(text);
    if (icu.hasError() || bytes.isEmpty() || bytes.size() > 2 || icuDecode(bytes) != text)
        return -1;
    return bytes.size() == 1 ? uchar(bytes[0]) : uchar(bytes[0]) << 8 | uchar(bytes[1]);
}

} // namespace

class TestCp932 : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void everyByteAsIcuDecodesItAlone();
    void everyPairAsIcuDecodesItAlone();
    void encode_data();
    void encode();
    void everyCharacterAsIcuEncodesIt();
    void everyCodeReadsBack();
};

void TestCp932::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("empty") << QByteArray() << QString();
    QTest::addRow("ASCII") << QByteArray("O2, H2O") << QStringLiteral("O2, H2O");
    QTest::addRow("hiragana and kanji")
        << QByteArray("\x82\xA0\x8E\x5F\x91\x66") << QStringLiteral("あ酸素");
    // Code page 932 keeps 0x5C and 0x7E as ASCII, unlike JIS X 0201.
    QTest::addRow("backslash and tilde") << QByteArray("\x5C\x7E") << QStringLiteral("\\~");
    QTest::addRow("wave dash 81 60") << QByteArray("\x81\x60") << QStringLiteral("\uFF5E");
    QTest::addRow("circled one 87 40") << QByteArray("\x87\x40") << QStringLiteral("①");
    QTest::addRow("numero sign 87 82") << QByteArray("\x87\x82") << QStringLiteral("№");
    QTest::addRow("Windows forms of 81 61 7C 91 92 CA")
        << QByteArray("\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA")
        << QStringLiteral("\u2225\uFF0D\uFFE0\uFFE1\uFFE2");
    QTest::addRow("IBM extensions ED 40, FA 40")
        << QByteArray("\xED\x40\xFA\x40") << QStringLiteral("\u7E8A\u2170");
    // A trail byte of 0x5C is part of the character, not a backslash.
    QTest::addRow("trail byte 5C") << QByteArray("\x83\x5C\x95\x5C") << QStringLiteral("ソ表");
    QTest::addRow("half-width katakana")
        << QByteArray("\xB6\xDE\xBD\xA1\xDF") << QStringLiteral("ｶﾞｽ｡ﾟ");
    // ICU's table turns these into other control codes.
    QTest::addRow("control bytes 1A 1C 7F") << QByteArray("a\x1A\x1C\x7F"
                                                          "b")
                                            << QStringLiteral("a\x1A\x1C\x7F"
                                                              "b");
    QTest::addRow("bytes that are never valid")
        << QByteArray("a\x80"
                      "b\xA0"
                      "c\xFD\xFE\xFF"
                      "d")
        << QStringLiteral("a\uFFFDb\uFFFDc\uFFFD\uFFFD\uFFFDd");
    QTest::addRow("lead byte at the end")
        << QByteArray("\x82\xA0\x82") << QStringLiteral("あ\uFFFD");
    QTest::addRow("lead byte before ASCII") << QByteArray("\x82,x") << QStringLiteral("\uFFFD,x");
    QTest::addRow("unassigned pair between good ones")
        << QByteArray("\x82\xA0\x82\x41\x82\xA2") << QStringLiteral("あ\uFFFDい");
    QTest::addRow("invalid byte between pairs")
        << QByteArray("\x82\xA0\x80\x82\xA2") << QStringLiteral("あ\uFFFDい");
}

void TestCp932::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeCp932(bytes), text);
}

// Bytes below 0x80 are ASCII, where ICU's table swaps the control codes 1A,
// 1C and 7F; ICU's SUB for an invalid byte is U+FFFD.
void TestCp932::everyByteAsIcuDecodesItAlone()
{
    if (!haveIcu())
        QSKIP("this Qt has no ICU");
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString alone = icuDecode(QByteArrayView(&byte, 1));
        const QString expected = b < 0x80                                ? QString(QChar(b))
                                 : alone.size() == 1 && alone != u"\x1A" ? alone
                                                                         : QStringLiteral("\uFFFD");
        QCOMPARE(decodeCp932(QByteArrayView(&byte, 1)), expected);
    }
}

// Each pair reads as ICU reads it on its own: one character, or U+FFFD where
// ICU gives none or SUB.
void TestCp932::everyPairAsIcuDecodesItAlone()
{
    if (!haveIcu())
        QSKIP("this Qt has no ICU");
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const char bytes[] = {char(lead), char(trail)};
            const QString alone = icuDecode(QByteArrayView(bytes, 2));
            const QString expected =
                alone.size() == 1 && alone != u"\x1A" ? alone : QStringLiteral("\uFFFD");
            QCOMPARE(decodeCp932(QByteArrayView(bytes, 2)), expected);
            ++pairs;
        }
    }
    QCOMPARE(pairs, 60 * 188);
}

void TestCp932::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<qsizetype>>("unmapped");

    const QList<qsizetype> none;
    QTest::addRow("empty") << QString() << QByteArray() << none;
    QTest::addRow("ASCII and control codes")
        << QStringLiteral("\\~\x1A\x1C\x7F") << QByteArray("\\~\x1A\x1C\x7F") << none;
    QTest::addRow("kana, kanji, half-width katakana")
        << QStringLiteral("あ酸素ｶﾞｽ") << QByteArray("\x82\xA0\x8E\x5F\x91\x66\xB6\xDE\xBD")
        << none;
    QTest::addRow("trail byte 5C")
        << QStringLiteral("ソ表") << QByteArray("\x83\x5C\x95\x5C") << none;
    QTest::addRow("Windows forms")
        << QStringLiteral("\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2")
        << QByteArray("\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA") << none;
    // A character of several codes: the JIS rows' or NEC row 13's, else the
    // IBM rows', never the NEC-selected IBM rows' (0xED, 0xEE).
    QTest::addRow("duplicates: ∵ ≒ № Ⅰ ⅰ ￢ 纊")
        << QStringLiteral("∵≒№Ⅰⅰ￢纊")
        << QByteArray("\x81\xE6\x81\xE0\x87\x82\x87\x54\xFA\x40\x81\xCA\xFA\x5C") << none;
    QTest::addRow("user-defined area") << QStringLiteral("\uE000\uE0BB\uE0BC\uE757")
                                       << QByteArray("\xF0\x40\xF0\xFC\xF1\x40\xF9\xFC") << none;
    // No look-alike stands in: none for 〜 − — NBSP ¥, and none for U+F86F,
    // which ICU writes as 0x8782 (№).
    QTest::addRow("no look-alikes") << QStringLiteral("a〜b\uF86F−—\u00A0¥") << QByteArray()
                                    << QList<qsizetype>{1, 3, 4, 5, 6, 7};
    QTest::addRow("replacement character")
        << QStringLiteral("\uFFFD") << QByteArray() << QList<qsizetype>{0};
    QTest::addRow("outside the BMP, by where each starts")
        << QStringLiteral("𠮷a😀") << QByteArray() << QList<qsizetype>{0, 3};
    QTest::addRow("lone surrogates")
        << QString(QChar(0xD842)) + u'a' + QChar(0xDFB7) << QByteArray() << QList<qsizetype>{0, 2};
    QTest::addRow("past the user-defined area")
        << QStringLiteral("\uE758") << QByteArray() << QList<qsizetype>{0};
}

void TestCp932::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<qsizetype>, unmapped);
    const auto encoded = encodeCp932(text);
    QCOMPARE(encoded.bytes, bytes);
    QCOMPARE(encoded.unmapped, unmapped);
    QCOMPARE(bool(encoded), unmapped.isEmpty());
}

// Byte for byte what ICU writes, choosing as it does among codes that read
// as one character, and nothing where ICU writes only a look-alike. Below
// 0x80 every character is its own byte, as the decoder reads it.
void TestCp932::everyCharacterAsIcuEncodesIt()
{
    if (!haveIcu())
        QSKIP("this Qt has no ICU");
    int mapped = 0;
    for (char32_t c = 0; c <= 0x10FFFF; c = c == 0x2FFFF ? 0xE0000 : c + 1) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const int expected = c < 0x80 ? int(c) : icuCode(c);
        if (cp932Code(c) != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2, ICU %3")
                                 .arg(c, 4, 16, QChar(u'0'))
                                 .arg(cp932Code(c), 0, 16)
                                 .arg(expected, 0, 16)));
        mapped += expected >= 0;
    }
    // ASCII, half-width katakana, the double-byte characters once each, the
    // user-defined area.
    QCOMPARE(mapped, 128 + 63 + 7326 + 1880);
}

// Every code reads back as the character it was written for.
void TestCp932::everyCodeReadsBack()
{
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const int code = cp932Code(c);
        if (code < 0)
            continue;
        QByteArray bytes;
        if (code > 0xFF)
            bytes += char(code >> 8);
        bytes += char(code);
        QCOMPARE(decodeCp932(bytes), QString(QChar(char16_t(c))));
    }
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
