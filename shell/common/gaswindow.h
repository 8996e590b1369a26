#pragma once

#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"
#include "shell/model/window.h"

namespace zuvka {

// A window that shows rows of the data file: the practice and the quiz. Its
// record tables and numbers live as long as the window object, across closing
// and reopening.
class GasWindow : public Window {
public:
    // `fields`: how many columns a row copy fills.
    GasWindow(Host& host, const WindowDef& def, int fields);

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
    // The row copies: columns 1 to fields of `row` of gasrows into Text1,
    // Text2, ... (getdata after a gas button, getdata1 after a random pick:
    // the same copy), and of headrows into the headings Textd1, Textd2, ...
    void getdata() { copyRow(gasrows_, "Text"); }
    void getdata1() { getdata(); }
    void getdata2() { copyRow(headrows_, "Textd"); }

    RecordTable headrows_;
    RecordTable gasrows_;
    qint16 row_ = 0;
    qint16 nrec_ = 0;

private:
    void copyRow(const RecordTable& table, const char* prefix);

    int fields_;
};

} // namespace zuvka
