#pragma once

#include <QIcon>

namespace zuvka {

// The program icon: the icon library's picture, or a drawn stand-in where
// that library is not part of the build.
QIcon appIcon();

} // namespace zuvka
