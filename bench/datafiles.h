/*
 * Builds the input files in a temporary directory and hands out their paths. One instance, shared
 * through files(), writes the short ones in its constructor and a big one when big() is first
 * called with its name; later calls find it on disk. A write that reports failure ends the process
 * with status 1.
 */
#pragma once

// The data files the benchmarks read: seven records, and 100 MB files
// written on demand, well-formed or not.

#include "gasdata/cp932.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace zuvka::bench {

inline QByteArray sevenRecords()
{
    const QString text = QStringLiteral(
        "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質\r\n"
        "酸素,O2,無色,無臭,少し重い,溶けにくい,水上置換,ものを燃やす\r\n"
        "水素,H2,無色,無臭,非常に軽い,溶けにくい,水上置換,燃えると水ができる\r\n"
        "二酸化炭素,CO2,無色,無臭,重い,少し溶ける,下方置換,石灰水を白くにごらせる\r\n"
        "アンモニア,NH3,無色,刺激臭,軽い,非常に溶けやすい,上方置換,水溶液はアルカリ性\r\n"
        "窒素,N2,無色,無臭,少し軽い,溶けにくい,水上置換,空気の約78％\r\n"
        "塩素,Cl2,黄緑色,刺激臭,重い,溶けやすい,下方置換,漂白作用・殺菌作用がある\r\n");
    return encodeCp932(text).bytes;
}

constexpr qint64 hundredMB = 100 * 1024 * 1024;

// The files, each written once for the whole run; the 100 MB ones only when a
// benchmark asks for them.
class Files {
public:
    Files()
    {
        if (!dir_.isValid())
            fail("cannot create a temporary directory");
        write(small(), sevenRecords());
        write(fourTimesSeven(), sevenRecords().repeated(4));
        write(longField(), QByteArray(1024 * 1024, 'x') + ",b,c,d,e,f,g,h\r\n");
    }

    QString small() const { return dir_.filePath("seven.csv"); }
    QString fourTimesSeven() const { return dir_.filePath("twentyeight.csv"); }
    QString longField() const { return dir_.filePath("longfield.csv"); }
    // `head`, then `unit` over and over to 100 MB.
    QString big(const char* name, const QByteArray& head, const QByteArray& unit) const
    {
        // The name alone is the key: a second call with the same name but another head or unit
        // gets the first file back, so different contents need different names.
        QString path = dir_.filePath(QLatin1String(name));
        if (!QFileInfo::exists(path))
            writeBig(path, head, unit);
        return path;
    }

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
    static void writeBig(const QString& path, const QByteArray& head, const QByteArray& unit)
    {
        QFile big(path);
        if (!big.open(QIODevice::WriteOnly) || big.write(head) != head.size())
            fail("cannot write a 100 MB file");
        // Groups whole units into one block to keep the number of writes low. The two-byte unit
        // "\r\n" gives 2,097,152 copies, and 25 such blocks make 100 MB. A unit above 4 MiB is
        // taken once. The unit must not be empty, since its size is the divisor.
        const QByteArray block =
            unit.repeated(std::max<qsizetype>(1, 4 * 1024 * 1024 / unit.size()));
        for (qint64 size = head.size(); size < hundredMB; size += block.size()) {
            if (big.write(block) != block.size())
                fail("cannot write a 100 MB file");
        }
    }

    // Deletes the directory and its files when the static instance is destroyed at exit.
    QTemporaryDir dir_;
};

inline const Files& files()
{
    static const Files instance;
    return instance;
}

} // namespace zuvka::bench
