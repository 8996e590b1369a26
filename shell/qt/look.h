#pragma once

#include "shell/model/layout.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;

namespace zuvka {

// Twips to logical pixels; Qt's high-DPI scaling takes it from there.
constexpr int px(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

inline QRect pxRect(const ElementDef& e)
{
    return {px(e.a), px(e.b), px(e.c), px(e.d)};
}

// A caption as it reads, without the & that marks its mnemonic.
QString withoutMnemonic(QString caption);

// Where a control or label puts its text across.
Qt::Alignment horizontalAlignment(Align align);

// "ＭＳ Ｐゴシック" at the style's size; the substitutions made at start-up
// decide which font the system really uses.
QFont elementFont(const Style& style);

// A colour of the layout, or the palette's colour for that role.
QColor colourOr(const Colour& colour, const QColor& system);

// A text box's edge drawn on its outermost pixels: a one-pixel line in the
// window-text colour, or the two-pixel sunken three-dimensional edge.
int borderWidth(Border border);
void paintBorder(QPainter& painter, const QRect& rect, Border border, const QPalette& palette);

// Where a label's text lies: its box, or for a label sized to its text the
// extent of the text as painted.
QRect labelRect(const ElementDef& def, const QString& text);

// Paints one label, line, rectangle, rounded rectangle or image.
void paintElement(QPainter& painter, const ElementDef& def, const QString& text,
                  const QPalette& palette);

} // namespace zuvka
