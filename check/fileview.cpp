/*
 * Goes over the same bytes more than once: for line starts, for fields with their places, and
 * through fillTable for the cells' text. The constructor does all the reading; the methods then
 * turn offsets, lines and cells into one another by binary search or by index. The bytes are held
 * as a view, so they must outlive the object.
 */
#include "check/fileview.h"

#include "gasdata/cp932.h"
#include "gasdata/gases.h"
#include "gasdata/readdata.h"

#include <algorithm>

namespace zuvka::check {
namespace {

constexpr qsizetype fieldsRead = qsizetype(RecordTable::rows) * fieldsPerRecord;
constexpr qsizetype fieldsShown = lastGasRow * fieldsPerRecord;

} // namespace

FileView::FileView(QByteArrayView bytes, qint64 size)
    : bytes_(bytes), size_(size), table_(std::make_shared<RecordTable>())
{
    // A line ends at LF, CR LF or CR, as the reader's line ends do.
    lineStarts_.push_back(0);
    // A CR LF pair is stepped over as one line end: for "a", CR, LF, "b" the starts are 0 and 3.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\n' || bytes[i] == '\r')
            lineStarts_.push_back(i + 1);
    }
    if (lineStarts_.size() > 1 && lineStarts_.back() == bytes.size())
        lineStarts_.pop_back(); // a last line end ends a line, it starts none

    // The records read, as the reader takes them: what follows them is
    // never read.
    FieldReader reader(bytes);
    int onLine = 0;
    Field::End previous = Field::End::LineEnd;
    shownEnd_ = bytes.size();
    while (!reader.atEnd() && qsizetype(fields_.size()) < fieldsRead) {
        Field field = reader.next();
        // Starting from LineEnd gives the first field number 1.
        onLine = previous == Field::End::Comma ? onLine + 1 : 1;
        previous = field.ends;
        const int line = lineOf(field.begin);
        fields_.push_back({std::move(field), line, onLine});
        if (qsizetype(fields_.size()) == fieldsShown)
            shownEnd_ = reader.position();
    }

    qint16 nrec = 0;
    fillTable(*table_, nrec, bytes);
    records_ = nrec;
}

int FileView::lineOf(qsizetype offset) const
{
    return int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
               lineStarts_.begin());
}

QByteArrayView FileView::line(int line) const
{
    const qsizetype start = lineStart(line);
    qsizetype end = line < lineCount() ? lineStart(line + 1) : bytes_.size();
    while (end > start && (bytes_[end - 1] == '\n' || bytes_[end - 1] == '\r'))
        --end;
    return bytes_.sliced(start, end - start);
}

const FileView::ReadField* FileView::cellField(int row, int column) const
{
    // Records are counted by fields, not by lines. The column is checked because one too large
    // would land in the next record.
    const qsizetype i = qsizetype(row - 1) * fieldsPerRecord + column - 1;
    return row >= 1 && column >= 1 && column <= fieldsPerRecord && i < qsizetype(fields_.size())
               ? &fields_[std::size_t(i)]
               : nullptr;
}

qsizetype FileView::cellOffset(int row, int column) const
{
    const ReadField* f = cellField(row, column);
    return f ? f->field.begin : -1;
}

Place FileView::place(qsizetype offset, bool cell, bool character) const
{
    Place p;
    if (offset < 0)
        return p;
    p.line = lineOf(offset);
    if (cell) {
        const auto after =
            std::upper_bound(fields_.begin(), fields_.end(), offset,
                             [](qsizetype o, const ReadField& f) { return o < f.field.begin; });
        if (after != fields_.begin() && offset <= std::prev(after)->field.end) {
            p.column = std::prev(after)->onLine;
            // An overlong line can have more columns than the table has headings.
            if (p.column <= fieldsPerRecord)
                p.heading = table_->cell(1, p.column);
        }
    }
    if (character) {
        p.character = 1;
        // Steps by whole characters, so a double-byte one counts once.
        for (qsizetype i = lineStart(p.line); i < offset; i += cp932CharWidth(bytes_, i))
            ++p.character;
    }
    return p;
}

QString columnLetters(int column)
{
    QString letters;
    // There is no zero digit, hence the minus 1: 28 gives B and leaves 1, which gives A, so AB.
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

} // namespace zuvka::check
