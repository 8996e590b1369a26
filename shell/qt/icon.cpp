#include "icon.h"

#include "programicon.h"

namespace zuvka {

QIcon appIcon()
{
    static const QIcon icon = programIcon();
    return icon;
}

} // namespace zuvka
