#pragma once

#include <QString>
#include <QStringView>

namespace zuvka {

// Why a page of a help file is not shown.
enum class PageFault {
    None,
    TooLarge,        // too much text or markup
    TooDeep,         // elements or tables nested too deep
    LongWord,        // a run of text with nowhere to break a line
    TooManyPictures, // more picture than a page can draw
};

// The reason, for the learner, in a sentence.
QString pageFaultText(PageFault fault);

struct CleanPage {
    QString html;
    PageFault fault = PageFault::None;
};

// A help page rewritten so that Qt's HTML parser builds exactly the element
// tree counted here, and refused when that tree is too deep or too large.
// Qt's parser costs time in proportion to the depth of every element (a page
// of nested elements is quadratic), so the depth has to be known before Qt
// sees the page. It cannot be counted on the page as written: Qt reads tags,
// closes elements and moves them up the tree by rules of its own. So every
// tag is written out again in one plain form (lower-case name, attributes in
// double quotes, every close explicit), and the few moves Qt would make
// (a paragraph ends an open paragraph; an item ends the item before it;
// table rows and cells, definition terms and the body go up to their
// container) are made here first; a cell, row or term with no container to
// go to is dropped, where Qt would make up a table or move it to the top.
// Text, comments and the document type are kept as they are.
CleanPage cleanPage(QStringView html);

} // namespace zuvka
