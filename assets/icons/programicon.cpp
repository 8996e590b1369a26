/*
 * Puts two embedded pictures into one QIcon; Qt picks by size.
 */
#include "assets/icons/programicon.h"

namespace zuvka {

QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/zuvka.png"));
    icon.addFile(QStringLiteral(":/zuvka-256.png"));
    return icon;
}

} // namespace zuvka
