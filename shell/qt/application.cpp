#include "application.h"

#include "look.h"
#include "accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zuvka {

void setUpApplication(QApplication& app)
{
    // Windows has the font itself; elsewhere IPAPGothic has the same metrics.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(elementFont(plainStyle));
    // はい(Y), いいえ(N) on the message boxes whatever the locale.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    // Painted labels reach screen readers as static texts of their window or frame.
    QAccessible::installFactory(&accessibleSurface);
    // The program ends when its handlers say so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace zuvka
