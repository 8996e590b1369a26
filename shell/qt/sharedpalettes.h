#pragma once

#include <QProxyStyle>

#include <memory>

namespace zuvka {

// The application's style, drawing with one palette per set of colours.
// Qt gives every widget a palette of its own once any window sets colours,
// and Fusion keys the bevels and frames it caches by the palette's identity:
// each window opening filled the pixmap cache with copies of the same
// pixmaps, up to its 10 MiB. Handing the style a shared palette with the
// same colours keeps one entry per look.
class SharedPaletteStyle final : public QProxyStyle {
public:
    explicit SharedPaletteStyle(const QString& baseStyle);
    ~SharedPaletteStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    class Palettes;
    std::unique_ptr<Palettes> palettes_;
};

} // namespace zuvka
