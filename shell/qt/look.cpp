/*
 * Paints the fixed elements of a layout and supplies the fonts, colours and edges that go with
 * them. paintElement picks a function by kind, which turns twips into pixels and takes each colour
 * from the style or, where that has none, from the palette. Painter settings changed on the way
 * are saved and restored, so elements can be painted in turn. labelRect measures with the font and
 * flags that paintLabel uses, and the two must stay in step.
 */
#include "shell/qt/look.h"

#include "shell/qt/icon.h"

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace zuvka {

QString withoutMnemonic(QString caption)
{
    // Works on its own copy and drops every &: "&Open" becomes "Open".
    return caption.remove(QLatin1Char('&'));
}

Qt::Alignment horizontalAlignment(Align align)
{
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

QFont elementFont(const Style& style)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    return font;
}

QColor colourOr(const Colour& colour, const QColor& system)
{
    // A colour made from a QRgb ignores the alpha bits, so layout colours are opaque.
    return colour ? QColor(QRgb(*colour)) : system;
}

// Must agree with what paintBorder draws, so that contents can be kept clear of the edge.
int borderWidth(Border border)
{
    switch (border) {
    case Border::None:
        return 0;
    case Border::Single:
        return 1;
    case Border::Sunken:
        return 2;
    }
    return 0;
}

void paintBorder(QPainter& painter, const QRect& rect, Border border, const QPalette& palette)
{
    if (border == Border::Single) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.color(QPalette::WindowText));
        const QRegion outer(rect);
        // Clipping to the rectangle less its inside leaves a one-pixel ring: of 10 by 10 pixels,
        // 100 - 64 = 36 are painted.
        painter.setClipRegion(outer.subtracted(QRegion(rect.adjusted(1, 1, -1, -1))));
        painter.drawRect(rect);
        painter.restore();
    } else if (border == Border::Sunken) {
        // The classic client edge: grey and black outside-in at the top left,
        // white and light grey at the bottom right.
        QPalette edge = palette;
        // Fixed shades in a copy of the palette keep the edge the same under any system colours.
        edge.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
        edge.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
        edge.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
        edge.setColor(QPalette::Midlight, QColor(0xD4, 0xD0, 0xC8));
        edge.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));
        qDrawWinPanel(&painter, rect, edge, true, nullptr);
    }
}

namespace {

// A line of w pixels lies from w/2 before its end point's pixel to the rest
// after it, and runs past both end points by as much, so that edges meet.
QRect straightLine(const QLine& l, int w)
{
    // For an upright line at x = 5, width 1 covers pixel 5, width 2 covers 5 to 6, width 3 covers
    // 4 to 6 and width 4 covers 4 to 7.
    const int before = (w - 1) / 2;
    // Sorted, as a line may run leftwards or upwards and would otherwise give an invalid
    // rectangle.
    const QRect ends = QRect(QPoint(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2())),
                             QPoint(std::max(l.x1(), l.x2()), std::max(l.y1(), l.y2())));
    return ends.adjusted(-before, -before, w - 1 - before, w - 1 - before);
}

void paintLine(QPainter& painter, const ElementDef& def, const QPalette& palette)
{
    const QColor colour = colourOr(def.style->fore, palette.color(QPalette::WindowText));
    // For a line the four values are two end points, not the position and size that pxRect makes
    // of them.
    const QLine l(px(def.a), px(def.b), px(def.c), px(def.d));
    const int w = std::max(1, def.style->penWidth);
    // Level and upright lines are filled as rectangles to get exact pixels; only slanting ones
    // need a pen.
    if (l.dx() == 0 || l.dy() == 0) {
        painter.fillRect(straightLine(l, w), colour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, w, Qt::SolidLine, Qt::SquareCap));
    // The half-pixel shift runs the line through pixel centres instead of their corners.
    painter.drawLine(QLineF(l).translated(0.5, 0.5));
    painter.restore();
}

// The fill, then the outline on the outermost pixels inside the box.
void paintRectangle(QPainter& painter, const ElementDef& def, const QPalette& palette)
{
    const Style& s = *def.style;
    const QRect box = pxRect(def);
    if (s.filled)
        painter.fillRect(box, colourOr(s.back, palette.color(QPalette::Base)));
    const int w = s.penWidth;
    // No pen width means no outline here, whereas paintLine still draws one pixel.
    if (w <= 0)
        return;
    const QColor pen = colourOr(s.fore, palette.color(QPalette::WindowText));
    painter.fillRect(QRect(box.left(), box.top(), box.width(), w), pen);
    // QRect's bottom() is the last pixel inside, hence the + 1: with top 0, height 10 and width 2,
    // the strip starts at 8 and covers 8 and 9.
    painter.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), pen);
    painter.fillRect(QRect(box.left(), box.top(), w, box.height()), pen);
    painter.fillRect(QRect(box.right() - w + 1, box.top(), w, box.height()), pen);
}

void paintRoundedRectangle(QPainter& painter, const ElementDef& def, const QPalette& palette)
{
    const Style& s = *def.style;
    const QRectF box = pxRect(def);
    const qreal w = std::max(0, s.penWidth);
    // A sixth of the shorter side: a box of 60 by 30 gets a radius of 5.
    const qreal radius = std::min(box.width(), box.height()) / 6.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.filled) {
        QPainterPath fill;
        fill.addRoundedRect(box, radius, radius);
        painter.fillPath(fill, colourOr(s.back, palette.color(QPalette::Base)));
    }
    if (w > 0) {
        // A pen straddles its path, so the path moves in by half the width to keep the outline
        // within the box. With width 2 it moves in by 1, and a radius of 5 becomes 4 to keep the
        // outer curve on the fill's.
        const QRectF inside = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter.setPen(QPen(colourOr(s.fore, palette.color(QPalette::WindowText)), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inside, radius - w / 2, radius - w / 2);
    }
    painter.restore();
}

int labelFlags(const Style& s)
{
    // One line, never clipped: a label sized to its text grows with the font.
    return int(horizontalAlignment(s.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip);
}

void paintLabel(QPainter& painter, const ElementDef& def, const QString& text,
                const QPalette& palette)
{
    const Style& s = *def.style;
    painter.save();
    painter.setFont(elementFont(s));
    painter.setPen(colourOr(s.fore, palette.color(QPalette::ButtonText)));
    painter.drawText(pxRect(def), labelFlags(s), text);
    painter.restore();
}

} // namespace

QRect labelRect(const ElementDef& def, const QString& text)
{
    if (!def.style->autoSize)
        return pxRect(def);
    const QFontMetrics metrics(elementFont(*def.style));
    // The box only anchors the text; the result can be wider or narrower than it.
    return metrics.boundingRect(pxRect(def), labelFlags(*def.style), text);
}

void paintElement(QPainter& painter, const ElementDef& def, const QString& text,
                  const QPalette& palette)
{
    switch (def.kind) {
    case Kind::Label:
        paintLabel(painter, def, text, palette);
        break;
    case Kind::Line:
        paintLine(painter, def, palette);
        break;
    case Kind::Rectangle:
        paintRectangle(painter, def, palette);
        break;
    case Kind::RoundedRectangle:
        paintRoundedRectangle(painter, def, palette);
        break;
    case Kind::Image:
        // The program icon stands for every image element; style and text play no part.
        appIcon().paint(&painter, pxRect(def));
        break;
    // Other kinds paint nothing here.
    default:
        break;
    }
}

} // namespace zuvka
