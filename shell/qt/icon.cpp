#include "icon.h"

#ifdef ZUVKA_HAVE_ICONS
#include "programicon.h"
#else
#include <QPainter>
#include <QPixmap>
#endif

namespace zuvka {

QIcon appIcon()
{
#ifdef ZUVKA_HAVE_ICONS
    static const QIcon icon = programIcon();
#else
    static const QIcon icon = [] {
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x00, 0x00, 0x80));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(QColor(0xC0, 0xC0, 0xFF));
        p.drawEllipse(QRectF(9, 9, 14, 14));
        return QIcon(picture);
    }();
#endif
    return icon;
}

} // namespace zuvka
