/*
 * Swaps the palette in a style option for one shared copy with equal colours while the base style
 * draws, then puts the caller's palette back. The three draw methods take the same path: they look
 * the palette up in the store, hold the swap in a scoped object and call QProxyStyle. The store
 * outlives the calls and remembers its last answer. A null option goes straight to the base style.
 */
#include "shell/qt/sharedpalettes.h"

#include <QHash>
#include <QPalette>
#include <QStyleOption>

#include <vector>

namespace zuvka {

// The palettes seen so far, one per set of colours, found by a hash of
// their colours. Few sets exist (a window's background, a text box's, the
// system's); past a bound, palettes pass through as Qt made them.
class SharedPaletteStyle::Palettes {
public:
    // The result refers to last_, which a later call may overwrite, or to the argument itself once
    // the store is full, so callers must copy it before the next lookup.
    const QPalette& shared(const QPalette& palette)
    {
        // Skips the hashing when the last palette, or the shared one given for it, comes again:
        // after key 5 was answered with a stored palette of key 3, both 5 and 3 end here.
        if (palette.cacheKey() == lastKey_ || palette.cacheKey() == last_.cacheKey())
            return last_;
        const size_t key = colours(palette);
        std::vector<QPalette>& bucket = byColours_[key];
        const QPalette* found = nullptr;
        // The hash only picks the bucket; equality decides, so colliding palettes stay apart.
        for (const QPalette& p : bucket) {
            if (p == palette)
                found = &p;
        }
        if (!found) {
            if (count_ >= maxPalettes)
                return palette;
            bucket.push_back(palette);
            ++count_;
            // Taken after push_back, which may move the bucket's elements.
            found = &bucket.back();
        }
        lastKey_ = palette.cacheKey();
        last_ = *found;
        return last_;
    }

private:
    static constexpr int maxPalettes = 256;

    static size_t colours(const QPalette& palette)
    {
        size_t seed = 0;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QBrush& b =
                    palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
                // Each result seeds the next, so the same colour in another role changes the hash.
                seed = qHashMulti(seed, b.color().rgba(), int(b.style()));
            }
        }
        return seed;
    }

    QHash<size_t, std::vector<QPalette>> byColours_;
    int count_ = 0;
    qint64 lastKey_ = 0;
    QPalette last_;
};

namespace {

// The option with the shared palette while the base style draws it. Options
// are the caller's own, made for the call; the palette is put back after.
class SharedIn {
public:
    SharedIn(const QStyleOption* option, const QPalette& shared)
        : option_(const_cast<QStyleOption*>(option))
    {
        if (option_) {
            // Saved before the assignment; with a full store, `shared` is this very palette and
            // nothing changes.
            own_ = option_->palette;
            option_->palette = shared;
        }
    }
    ~SharedIn()
    {
        if (option_)
            option_->palette = own_;
    }
    SharedIn(const SharedIn&) = delete;
    SharedIn& operator=(const SharedIn&) = delete;

private:
    QStyleOption* option_;
    QPalette own_;
};

} // namespace

SharedPaletteStyle::SharedPaletteStyle(const QString& baseStyle)
    : QProxyStyle(baseStyle), palettes_(std::make_unique<Palettes>())
{
}

// Defined here because Palettes is incomplete in the header.
SharedPaletteStyle::~SharedPaletteStyle() = default;

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const
{
    if (!option)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Named so that it lives until the base style has drawn.
    const SharedIn shared(option, palettes_->shared(option->palette));
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const
{
    if (!option)
        return QProxyStyle::drawControl(element, option, painter, widget);
    const SharedIn shared(option, palettes_->shared(option->palette));
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const
{
    if (!option)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const SharedIn shared(option, palettes_->shared(option->palette));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace zuvka
