/*
 * Builds the program icon on first use and keeps it.
 */
#include "shell/qt/icon.h"

#include "assets/icons/programicon.h"

namespace zuvka {

QIcon appIcon()
{
    static const QIcon icon = programIcon();
    return icon;
}

} // namespace zuvka
