#pragma once

// A window is defined as data: its attributes and one row per element, in
// stacking order, top first. Places are in twips (15 to a pixel at 96 dpi).

#include <QLine>
#include <QRect>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zuvka {

// #RRGGBB; no value means the system's colour for that role.
using Colour = std::optional<std::uint32_t>;

enum class Kind {
    // Controls: real widgets, above everything painted.
    Button,
    TextBox,
    CheckBox,
    Frame,
    StatusBar,
    // Painted on the window's (or the frame's) surface.
    Label,
    Line,
    Rectangle,
    RoundedRectangle,
    Image,
    // Never seen.
    Timer,
    MediaPlayer,
};

constexpr bool isControl(Kind kind)
{
    return kind <= Kind::StatusBar;
}

constexpr bool isPainted(Kind kind)
{
    return kind >= Kind::Label && kind <= Kind::Image;
}

// Controls the learner can use: press, type into, check.
constexpr bool takesInput(Kind kind)
{
    return kind == Kind::Button || kind == Kind::TextBox || kind == Kind::CheckBox;
}

enum class Align { Left, Center, Right };
enum class Border { None, Single, Sunken };

// The look of an element. Fonts are always "ＭＳ Ｐゴシック"; only the size and
// weight vary.
struct Style {
    Colour back; // background of controls, fill of shapes
    Colour fore; // text, or the pen of lines and outlines
    double points = 9;
    bool bold = false;
    Align align = Align::Left;
    Border border = Border::None;
    bool readOnly = false;
    bool multiLine = false;
    bool filled = false;   // shapes: filled with `back` (or the window colour)
    bool autoSize = false; // labels: as large as their text
    int penWidth = 1;      // pixels, for lines and outlines

private:
    // Before its callers: clang evaluates them in constant expressions only
    // if it has seen this definition first.
    template <auto member, class Value> constexpr Style with(Value v) const
    {
        Style s = *this;
        s.*member = v;
        return s;
    }

public:
    constexpr Style withBack(Colour c) const { return with<&Style::back>(c); }
    constexpr Style withFore(Colour c) const { return with<&Style::fore>(c); }
    constexpr Style withPoints(double p) const { return with<&Style::points>(p); }
    constexpr Style withBold() const { return with<&Style::bold>(true); }
    constexpr Style withAlign(Align a) const { return with<&Style::align>(a); }
    constexpr Style withBorder(Border b) const { return with<&Style::border>(b); }
    constexpr Style withReadOnly(bool r = true) const { return with<&Style::readOnly>(r); }
    constexpr Style withMultiLine() const { return with<&Style::multiLine>(true); }
    constexpr Style withAutoSize() const { return with<&Style::autoSize>(true); }
    constexpr Style withPen(Colour c, int width) const
    {
        return with<&Style::fore>(c).with<&Style::penWidth>(width);
    }
};

inline constexpr Style plainStyle{};

// Element flags.
inline constexpr unsigned startsHidden = 1u << 0;  // not visible when created
inline constexpr unsigned escapeKey = 1u << 1;     // pressed by the Esc key
inline constexpr unsigned startsChecked = 1u << 2; // a check box created checked

struct ElementDef {
    const char* name;
    Kind kind;
    // left, top, width, height; for a line its two end points x1, y1, x2, y2;
    // for a timer the interval in milliseconds in the first field.
    int a = 0, b = 0, c = 0, d = 0;
    const Style* style = &plainStyle;
    const char* text = ""; // UTF-8
    int tab = -1;          // tab position; -1: takes no focus
    unsigned flags = 0;
    const char* parent = nullptr; // the frame that holds it; null: the window
    const char* role = nullptr;   // UTF-8; what assistive technology calls a text box
    // A prompt: the control whose place its words send the learner to, where
    // the focus goes when the prompt comes up and the focused control leaves.
    const char* pointsTo = nullptr;

    constexpr QRect rect() const { return {a, b, c, d}; }
    // Whether it lies in `container` (a frame's name; null: the window).
    constexpr bool in(const char* container) const
    {
        if (!parent || !container)
            return parent == container;
        return std::string_view(parent) == container;
    }
    constexpr QLine line() const { return {a, b, c, d}; }
    constexpr int interval() const { return a; }

private:
    // Before its callers, as in Style.
    template <auto member, class Value> constexpr ElementDef with(Value v) const
    {
        ElementDef e = *this;
        e.*member = v;
        return e;
    }

public:
    // Modifiers for table rows (rows.h).
    constexpr ElementDef withText(const char* t) const { return with<&ElementDef::text>(t); }
    constexpr ElementDef hidden() const { return with<&ElementDef::flags>(flags | startsHidden); }
    constexpr ElementDef checked() const { return with<&ElementDef::flags>(flags | startsChecked); }
    constexpr ElementDef inFrame(const char* f) const { return with<&ElementDef::parent>(f); }
    constexpr ElementDef pointingTo(const char* c) const { return with<&ElementDef::pointsTo>(c); }
};

struct MenuDef {
    const char* name;
    const char* caption;          // UTF-8, with & before the mnemonic
    const char* parent = nullptr; // null: a menu of the menu bar
};

enum class WindowKind {
    Borderless,  // no border, no caption bar
    FixedDialog, // not resizable, caption bar with a close box only, no icon
    FixedSingle, // not resizable, shows the icon
    Sizeable,    // resizable, minimise box but no maximise box
};

enum class Placement { CentreScreen, CentreOwner };

struct WindowDef {
    const char* name;
    const char* caption; // UTF-8
    WindowKind kind;
    int width, height; // client area, twips
    Colour back;
    bool inTaskbar;
    Placement placement;
    std::span<const ElementDef> elements; // stacking order, top first
    std::span<const MenuDef> menus = {};
};

inline constexpr int twipsPerPixel = 15;

} // namespace zuvka
