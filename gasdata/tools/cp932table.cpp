// Writes gasdata/cp932table.h, the double-byte characters of code page 932,
// from ICU's windows-31j table. The build never runs this: the table is kept
// in the source so that every platform reads with the same one, including
// Windows builds, whose Qt has no ICU. Run it by hand if the table must
// change, and review the difference:
//     build/dev/gasdata/tools/zuvka_cp932table gasdata/cp932table.h

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "cp932table: %s\n", message);
    std::exit(1);
}

bool isLead(int b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The user-defined area: Windows maps it onto the Private Use Area in order,
// so the decoder computes it instead of keeping it in the table.
bool isUserDefined(int lead)
{
    return lead >= 0xF0 && lead <= 0xF9;
}

// The 188 trail bytes of a lead byte, in order.
QList<int> trails()
{
    QList<int> out;
    for (int t = 0x40; t <= 0xFC; ++t) {
        if (t != 0x7F)
            out << t;
    }
    return out;
}

// The character ICU reads for one pair on its own; U+FFFD where it gives
// none, gives two, or gives SUB for an unassigned pair.
char16_t decodePair(int lead, int trail)
{
    QStringDecoder icu("windows-31j", QStringConverter::Flag::Stateless);
    const char bytes[] = {char(lead), char(trail)};
    const QString text = icu.decode(QByteArrayView(bytes, 2));
    if (text.size() != 1 || text[0] == u'\x1A')
        return u'\uFFFD';
    return text[0].unicode();
}

// A character as it stands in a u"" literal: itself where that reads
// plainly, an escape where it would not be seen.
QString literal(char16_t c)
{
    const QChar ch(c);
    if (ch.isPrint() && !ch.isSpace() && !ch.isMark() && c != u'\uFFFD' && c != u'"' &&
        c != u'\\' && c >= 0x80)
        return QString(ch);
    return QStringLiteral("\\u") + QStringLiteral("%1").arg(int(c), 4, 16, QChar(u'0')).toUpper();
}

QString hex(int b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp932table OUTPUT.h\n");
        return 2;
    }
    if (!QStringDecoder("windows-31j").isValid())
        fail("this Qt has no windows-31j codec (built without ICU?)");

    const QList<int> trailBytes = trails();
    QStringList leads;
    QString rows;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLead(lead))
            continue;
        QList<char16_t> row;
        for (int trail : trailBytes)
            row << decodePair(lead, trail);
        if (isUserDefined(lead)) {
            for (qsizetype i = 0; i < row.size(); ++i) {
                if (row[i] != 0xE000 + (lead - 0xF0) * 188 + i)
                    fail("the user-defined area is not in order in the Private Use Area");
            }
            continue;
        }
        if (row.count(u'\uFFFD') == row.size())
            continue; // a lead byte with no character
        leads << QStringLiteral("0x") + hex(lead);
        // Two lines a lead byte: one row of JIS X 0208 each.
        for (int half = 0; half < 2; ++half) {
            const int first = trailBytes[half * 94];
            rows += QStringLiteral("    // %1%2\n    u\"").arg(hex(lead), hex(first));
            for (int i = half * 94; i < half * 94 + 94; ++i)
                rows += literal(row[i]);
            rows += QStringLiteral("\"\n");
        }
    }

    QString out = QStringLiteral(
                      "// The double-byte characters of code page 932 as ICU's windows-31j table\n"
                      "// reads them, written by gasdata/tools/cp932table.cpp: regenerate, do not\n"
                      "// edit.\n"
                      "#pragma once\n"
                      "\n"
                      "namespace zuvka::cp932table {\n"
                      "\n"
                      "// The lead bytes that have a row below, in order. The others of 0x81-0x9F\n"
                      "// and 0xE0-0xFC hold no character, except 0xF0-0xF9, the user-defined\n"
                      "// area, which reads as U+E000 on in order.\n"
                      "// clang-format off\n"
                      "inline constexpr unsigned char leads[] = {%1};\n"
                      "\n"
                      "// One row a lead byte, of a character for each trail byte 0x40-0x7E and\n"
                      "// 0x80-0xFC; U+FFFD where the pair is unassigned.\n"
                      "inline constexpr char16_t rows[] =\n"
                      "%2"
                      "    ;\n"
                      "// clang-format on\n"
                      "\n"
                      "} // namespace zuvka::cp932table\n")
                      .arg(leads.join(QStringLiteral(", ")), rows);

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = out.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail("cannot write the output");
    return 0;
}
