#pragma once

#include <QIcon>

namespace zuvka {

// The program icon as the window system wants it: the 32 x 32 picture, with a
// large rendering for places that show icons bigger (task switchers, docks).
// The 32 x 32 picture alone is the resource ":/zuvka.png".
QIcon programIcon();

} // namespace zuvka
