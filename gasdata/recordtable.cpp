/*
 * Checks row and column before touching the array.
 */
#include "gasdata/recordtable.h"

namespace zuvka {

const QString& RecordTable::cell(int row, int column) const
{
    // Static, since the caller gets a reference that must outlive the call.
    static const QString empty;
    return contains(row, column) ? cells_[index(row, column)] : empty;
}

void RecordTable::setCell(int row, int column, const QString& text)
{
    if (contains(row, column))
        cells_[index(row, column)] = text;
}

} // namespace zuvka
