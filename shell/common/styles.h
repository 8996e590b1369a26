#pragma once

// The looks that several windows share, named once.

#include "shell/model/layout.h"

#include <cstdint>

namespace zuvka {

// The ground of every window but the feedback windows.
inline constexpr std::uint32_t lavender = 0xC0C0FF;

// The practice and the quiz: the blue strip that says what to do, and the
// empty boxes in the window's colour that cover what is not yet asked.
inline constexpr Style banner = plainStyle.withBack(0x8080FF)
                                    .withFore(0xFFFFFF)
                                    .withPoints(11.25)
                                    .withAlign(Align::Center)
                                    .withBorder(Border::Sunken);
inline constexpr Style blank =
    plainStyle.withBack(lavender).withFore(0x808080).withAlign(Align::Center).withReadOnly();

// The splash and About: the program's name, its version, and the rounded
// outline around them.
inline constexpr Style title =
    plainStyle.withFore(0x000080).withPoints(12).withAlign(Align::Center);
inline constexpr Style subtitle = title.withPoints(11.25);
inline constexpr Style outline = plainStyle.withPen(0x000080, 2);

} // namespace zuvka
