#pragma once

#include <QString>

#include <array>

namespace zuvka {

// A fixed grid of text cells, rows and columns counted from 1. It is never
// cleared or resized: a fill overwrites only the cells it reaches.
class RecordTable {
public:
    static constexpr int rows = 22;
    static constexpr int columns = 150;

    static constexpr bool contains(int row, int column)
    {
        return row >= 1 && row <= rows && column >= 1 && column <= columns;
    }

    // Out-of-range cells read as empty and ignore writes.
    const QString& cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);

private:
    static std::size_t index(int row, int column)
    {
        return std::size_t(row - 1) * columns + std::size_t(column - 1);
    }

    std::array<QString, rows * columns> cells_;
};

} // namespace zuvka
