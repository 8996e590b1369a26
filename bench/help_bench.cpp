// The help viewer on each help file named: from opening the file to its
// first page drawn, as the learner waits for it. The files are the pages Qt
// once took minutes over, and pages at the viewer's limits (cmake/
// helpbombs.cmake); prints the median and the slowest of the runs, never
// fails.
//
// zuvka_bench_help RUNS FILE.chm...

#include "shell/qt/help/chmfile.h"
#include "shell/qt/help/helpviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zuvka;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: zuvka_bench_help RUNS FILE.chm...\n");
        return 2;
    }
    const int runs = std::max(1, args[1].toInt());
    for (const QString& path : args.mid(2)) {
        std::vector<double> ms;
        QString said;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            auto chm = std::make_unique<ChmFile>();
            if (!chm->open(path)) {
                said = chm->errorString();
                break;
            }
            HelpViewer viewer(std::move(chm));
            viewer.show();
            viewer.grab();
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            said = viewer.browser()->toPlainText().simplified().left(40);
        }
        const QString name = QFileInfo(path).completeBaseName();
        if (ms.empty()) {
            std::printf("help %-14s not opened: %s\n", qPrintable(name), qPrintable(said));
            continue;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("help %-14s open to first page drawn: median %7.1f ms, slowest %7.1f ms "
                    "(%d runs): %s\n",
                    qPrintable(name), ms[ms.size() / 2], ms.back(), int(ms.size()),
                    qPrintable(said));
    }
    return 0;
}
