/*
 * Loads a window's two record tables from the data file and copies one row of a table into
 * numbered text fields. A failed load shows a message, ends the program and returns false.
 */
#include "shell/common/gaswindow.h"

namespace zuvka {

GasWindow::GasWindow(Host& host, const WindowDef& def, int fields)
    : Window(host, def), fields_(fields)
{
}

bool GasWindow::readHeadings()
{
    if (readdata(headrows_, nrec_, host().dataFilePath()))
        return true;
    host().messageBox(QStringLiteral("読み込みに必要なCSVファイルが見つかりません。"), mbOk,
                      QString::fromLatin1(appTitle));
    host().endProgram();
    return false;
}

bool GasWindow::refillGasRows()
{
    const ReadResult result = readdata(gasrows_, nrec_, host().dataFilePath());
    if (result)
        return true;
    host().messageBox(QStringLiteral("データファイル「%1」を開けませんでした。\n%2\n"
                                     "プログラムを終了します。")
                          .arg(result.path, result.reason),
                      mbOkCritical, QString::fromLatin1(appTitle));
    host().endProgram();
    return false;
}

void GasWindow::copyRow(const RecordTable& table, const char* prefix)
{
    // Columns count from 1 and name their target: with the prefix Textd, column 3 goes to Textd3.
    // Either table is read at row_, so row_ must be set first.
    for (int column = 1; column <= fields_; ++column)
        setText(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(column),
                table.cell(row_, column));
}

} // namespace zuvka
