#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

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
    QStringEncoder encode("windows-31j");
    write(encode.encode(text));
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
        for (int column = 2; column <= 8; ++column)
            text += QStringLiteral(",%1-%2").arg(gas).arg(column);
        text += QStringLiteral("\r\n");
    }
    QStringEncoder encode("windows-31j");
    return encode.encode(text);
}

} // namespace zuvka::test
