#pragma once

#include "readdata.h"
#include "recordtable.h"
#include "window.h"

namespace zuvka {

// A window that shows rows of the data file: the practice and the quiz. Its
// record tables and numbers live as long as the window object, across closing
// and reopening.
class GasWindow : public Window {
public:
    using Window::Window;

    const RecordTable& headrows() const { return headrows_; }
    const RecordTable& gasrows() const { return gasrows_; }
    qint16 row() const { return row_; }
    qint16 nrec() const { return nrec_; }

protected:
    // Fills headrows as the window opens. On an open failure: the message,
    // then the end of the program; returns false and the caller returns.
    bool readHeadings();
    // Fills gasrows at a choice or a start. On an open failure: a report
    // naming the file and the reason, then the end; returns false.
    bool refillGasRows();
    // Copies columns 1 to count of `row` into fields prefix1, prefix2, ...
    void copyRow(const RecordTable& table, const char* prefix, int first, int count);

    RecordTable headrows_;
    RecordTable gasrows_;
    qint16 row_ = 0;
    qint16 nrec_ = 0;
};

} // namespace zuvka
