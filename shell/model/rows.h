#pragma once

// Builders for the rows of layout tables, so that a table reads like the
// window's definition: one call per element, its kind in the name, its place
// in twips, then what sets it apart. Modifiers on ElementDef add the rest:
//
//     textBox("Text20", 240, 5760, 11295, 495, prompt, 35, "次のヒントを見てみよう")
//         .withText("次のヒントを見てみよう。").hidden().pointingTo("Command11"),

#include "shell/model/layout.h"

namespace zuvka {

constexpr ElementDef button(const char* name, int left, int top, int width, int height,
                            const char* caption, int tab, unsigned flags = 0)
{
    return {name, Kind::Button, left, top, width, height, &plainStyle, caption, tab, flags};
}

// `role` is what assistive technology calls the box.
constexpr ElementDef textBox(const char* name, int left, int top, int width, int height,
                             const Style& style, int tab, const char* role = nullptr)
{
    return {name, Kind::TextBox, left, top, width, height, &style, "", tab, 0, nullptr, role};
}

constexpr ElementDef checkBox(const char* name, int left, int top, int width, int height,
                              const Style& style, const char* caption, int tab, unsigned flags = 0)
{
    return {name, Kind::CheckBox, left, top, width, height, &style, caption, tab, flags};
}

constexpr ElementDef frame(const char* name, int left, int top, int width, int height,
                           const Style& style, const char* caption)
{
    return {name, Kind::Frame, left, top, width, height, &style, caption};
}

// Keeps to the bottom edge at full width when the window is resized.
constexpr ElementDef statusBar(const char* name, int left, int top, int width, int height)
{
    return {name, Kind::StatusBar, left, top, width, height};
}

// A label sized to its text (a style with autoSize) needs no width or height.
constexpr ElementDef label(const char* name, int left, int top, int width, int height,
                           const Style& style, const char* text)
{
    return {name, Kind::Label, left, top, width, height, &style, text};
}

constexpr ElementDef line(const char* name, int x1, int y1, int x2, int y2, const Style& style)
{
    return {name, Kind::Line, x1, y1, x2, y2, &style};
}

constexpr ElementDef rectangle(const char* name, int left, int top, int width, int height,
                               const Style& style)
{
    return {name, Kind::Rectangle, left, top, width, height, &style};
}

constexpr ElementDef roundedRectangle(const char* name, int left, int top, int width, int height,
                                      const Style& style)
{
    return {name, Kind::RoundedRectangle, left, top, width, height, &style};
}

// The program's icon.
constexpr ElementDef image(const char* name, int left, int top, int width, int height)
{
    return {name, Kind::Image, left, top, width, height};
}

constexpr ElementDef timer(const char* name, int milliseconds)
{
    return {name, Kind::Timer, milliseconds};
}

// Never seen: it plays the window's sound.
constexpr ElementDef mediaPlayer(const char* name, int left, int top, int width, int height)
{
    return {name, Kind::MediaPlayer, left, top, width, height, &plainStyle, "", -1, startsHidden};
}

} // namespace zuvka
