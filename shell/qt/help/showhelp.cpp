#include "shell/qt/help/showhelp.h"

#include "shell/qt/help/chmfile.h"
#include "shell/qt/help/helpviewer.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>

namespace zuvka {

namespace {

QPointer<HelpViewer>& openViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

void raise(HelpViewer* viewer)
{
    if (viewer->isMinimized())
        viewer->showNormal();
    else
        viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace

void showHelp(const QString& fileName, QWidget* owner)
{
    const QString path = QDir::current().absoluteFilePath(fileName);
    QPointer<HelpViewer>& viewer = openViewer();
    if (viewer && viewer->filePath() == path) {
        raise(viewer);
        return;
    }

    auto chm = std::make_unique<ChmFile>();
    if (!chm->open(path)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("ソルメナ ヘルプ"),
                        QStringLiteral("ヘルプファイル「%1」を開けません。\n%2")
                            .arg(fileName, chm->errorString()),
                        QMessageBox::Ok, owner);
        box.exec();
        return;
    }
    delete viewer.data();
    // A window of its own, not one of the owner's: a window modal over the
    // owner would block it too. It goes when the owner goes.
    viewer = new HelpViewer(std::move(chm), nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, viewer, [] { delete openViewer().data(); });
    raise(viewer);
}

} // namespace zuvka
