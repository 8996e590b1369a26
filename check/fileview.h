#pragma once

#include "check/datacheck.h"
#include "gasdata/fieldreader.h"
#include "gasdata/recordtable.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

namespace zuvka::check {

// A data file as the program reads it, and where each piece of it lies: its
// lines, the fields of the records that are read, and the table they fill.
class FileView {
public:
    // A field of the records read, with its place.
    struct ReadField {
        Field field;
        int line;   // where it begins, from 1
        int onLine; // which value of its line it is, from 1 (a spreadsheet's column)
    };

    // `bytes`: what a read goes through of a file of `size` bytes.
    FileView(QByteArrayView bytes, qint64 size);

    QByteArrayView bytes() const { return bytes_; }
    qint64 size() const { return size_; }

    int lineCount() const { return int(lineStarts_.size()); }
    int lineOf(qsizetype offset) const;
    qsizetype lineStart(int line) const { return lineStarts_[std::size_t(line - 1)]; }
    // The line without its line end.
    QByteArrayView line(int line) const;

    // The fields of the 22 records at most that are read, in order.
    const std::vector<ReadField>& fields() const { return fields_; }
    // Where the last field shown ends, with the separator after it: what
    // lies beyond changes nothing on screen.
    qsizetype shownEnd() const { return shownEnd_; }

    const RecordTable& table() const { return *table_; }
    std::shared_ptr<RecordTable> sharedTable() const { return table_; }
    int records() const { return records_; }
    // Where the cell's field begins, or -1 when no field reached it.
    qsizetype cellOffset(int row, int column) const;
    // The field of a cell, or null when no field reached it.
    const ReadField* cellField(int row, int column) const;

    // The place of `offset`: its line; the column (and heading) of the
    // field it lies in, when `cell`; its character on the line, when
    // `character`. A negative offset is the whole file.
    Place place(qsizetype offset, bool cell, bool character) const;

private:
    QByteArrayView bytes_;
    qint64 size_;
    std::vector<qsizetype> lineStarts_;
    std::vector<ReadField> fields_;
    qsizetype shownEnd_ = 0;
    std::shared_ptr<RecordTable> table_;
    int records_ = 0;
};

// A spreadsheet's letters for a column from 1: A, B, ... Z, AA, AB, ...
QString columnLetters(int column);

} // namespace zuvka::check
