#pragma once

#include <QIcon>

namespace zuvka {

// The program icon (assets/icons), made once and shared by every window
// that shows one.
QIcon appIcon();

} // namespace zuvka
