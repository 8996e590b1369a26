/*
 * Builds the data files that tests read. Generated text goes through cp932(), and each fixture
 * writes into its own QTemporaryDir, which is removed with it, so tests share no file.
 */
#include "tests/support/fixtures.h"

#include "gasdata/cp932.h"

#include <QDir>
#include <QFile>

namespace zuvka::test {

DataFileFixture::DataFileFixture() : path_(QDir(dir_.path()).filePath("zuvkadata.csv"))
{
}

void DataFileFixture::write(const QByteArray& bytes)
{
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fixture %s", qPrintable(path_));
    f.write(bytes);
}

void DataFileFixture::writeText(const QString& text)
{
    write(cp932(text));
}

void DataFileFixture::remove()
{
    QFile::remove(path_);
}

QString sampleDataPath()
{
    return QDir(qEnvironmentVariable("ZUVKA_RUNTIME_DIR")).filePath("zuvkadata.csv");
}

QByteArray sixGasFile()
{
    QString text = QStringLiteral(
        "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質\r\n");
    for (const QString& gas : gasNames) {
        text += gas;
        // Column 1 is the gas itself, so the loop starts at 2 and "-2" to "-8" complete the eight
        // columns of the heading.
        for (int column = 2; column <= 8; ++column)
            text += QStringLiteral(",%1-%2").arg(gas).arg(column);
        text += QStringLiteral("\r\n");
    }
    return cp932(text);
}

QByteArray cp932(const QString& text)
{
    const Cp932Bytes encoded = encodeCp932(text);
    // The message takes two UTF-16 units from the first unmapped position, enough to hold a
    // surrogate pair whole.
    if (!encoded)
        qFatal("a fixture holds \"%s\", which CP932 cannot hold",
               qPrintable(text.mid(encoded.unmapped.first(), 2)));
    return encoded.bytes;
}

} // namespace zuvka::test
