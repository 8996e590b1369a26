#pragma once

#include "gasdata/gases.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zuvka::test {

// A data file written for one test, in a directory of its own.
class DataFileFixture {
public:
    DataFileFixture();
    // Writes `bytes` as the file (already CP932, or plain ASCII).
    void write(const QByteArray& bytes);
    // Writes `text` encoded as CP932.
    void writeText(const QString& text);
    void remove();
    QString path() const { return path_; }
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The shipped sample data file, as the build lays it beside the executable.
QString sampleDataPath();

// The six gas captions, in the order of their fixed rows 2 to 7.
inline const std::array<QString, gasCount> gasNames = gasNamesInRowOrder();

// `text` encoded as CP932. A character CP932 cannot hold ends the test
// program, naming it.
QByteArray cp932(const QString& text);

// A small CP932 file: headings, then the six gases with properties
// "<gas>-<column>" in columns 2 to 8.
QByteArray sixGasFile();

} // namespace zuvka::test
