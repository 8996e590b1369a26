#include "gasdata/cp932.h"

#include <QStringDecoder>
#include <QTest>

using zuvka::decodeCp932;

class TestCp932 : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void everyPairAsIcuDecodesItAlone();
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

// The decoder's table is built a row of pairs at a time; each pair must read
// as ICU reads it on its own, one character, or U+FFFD where ICU gives none.
void TestCp932::everyPairAsIcuDecodesItAlone()
{
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const char bytes[] = {char(lead), char(trail)};
            QStringDecoder icu("windows-31j", QStringConverter::Flag::Stateless);
            const QString alone = icu.decode(QByteArrayView(bytes, 2));
            const QString expected =
                alone.size() == 1 && alone != u"\x1A" ? alone : QStringLiteral("\uFFFD");
            QCOMPARE(decodeCp932(QByteArrayView(bytes, 2)), expected);
            ++pairs;
        }
    }
    QCOMPARE(pairs, 60 * 188);
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
