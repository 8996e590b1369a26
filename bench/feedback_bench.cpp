// How long the feedback windows stay open, and how soon they appear after an
// answer, over 20 questions played through the Qt host and the real timers
// (offscreen). Prints figures; never fails a build.

#include "shell/program/program.h"
#include "shell/qt/application.h"
#include "shell/qt/qthost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace zuvka;

struct Figures {
    std::vector<double> open;  // ms from shown to closed
    std::vector<double> delay; // ms from the answer to shown
};

// Takes the samples by value, so sorting leaves the caller's order alone. The median is the
// element at size / 2: with 20 samples, the eleventh smallest. A target of 0 leaves out the timer
// figure.
void print(const char* name, double target, std::vector<double> v, const char* what)
{
    if (v.empty()) {
        std::printf("%-7s %s: no runs\n", name, what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-7s %-22s min %7.1f  median %7.1f  max %7.1f ms", name, what, v.front(),
                v[v.size() / 2], v.back());
    if (target > 0)
        std::printf("  (timer %4.0f ms)", target);
    std::printf("  n=%zu\n", v.size());
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before the QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    QtHost host;
    // The process id gives each running benchmark its own lock name.
    host.setLockName(QStringLiteral("zuvka-bench-%1.lock").arg(QCoreApplication::applicationPid()));
    const QString data = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir::current().filePath(QStringLiteral("zuvkadata.csv"));
    host.setDataFilePath(data);
    Program program(host);
    Mondai2& quiz = program.quiz();

    QElapsedTimer clock;
    clock.start();
    // Both handlers below read times from the same clock, in nanoseconds. This one is set just
    // before an answer, because the windowShown handler runs while that press is still in progress
    // and subtracts it.
    qint64 answeredAt = 0;
    QHash<QString, qint64> shownAt;
    Figures atari, hazure;
    QObject::connect(&host, &QtHost::windowShown, &app, [&](const QString& name) {
        if (name != u"atari" && name != u"hazure")
            return;
        shownAt[name] = clock.nsecsElapsed();
        Figures& f = name == u"atari" ? atari : hazure;
        f.delay.push_back(double(shownAt[name] - answeredAt) / 1e6);
    });
    QObject::connect(&host, &QtHost::windowClosed, &app, [&](const QString& name) {
        if (name != u"atari" && name != u"hazure")
            return;
        Figures& f = name == u"atari" ? atari : hazure;
        f.open.push_back(double(clock.nsecsElapsed() - shownAt[name]) / 1e6);
    });

    host.openModeless(quiz);
    if (!quiz.isOpen()) {
        std::printf("zuvka_bench_feedback: the quiz did not open (data file %s)\n",
                    qPrintable(data));
        return 0;
    }
    quiz.model().setChecked("Check1", false); // timing only, no sound
    auto press = [&](const QString& element) { host.activate(quiz, element); };
    // Each question is answered twice, first wrong and then right, so one pass yields a sample for
    // both windows.
    for (int question = 0; question < 20; ++question) {
        press(QStringLiteral("Command10"));
        press(QStringLiteral("Command11"));
        const QString gas = quiz.model().text("Text1");
        // The button whose text equals the gas in Text1 goes to right; the others overwrite wrong
        // in turn, so the last one stays. If Command3 matches, wrong ends as Command6; if Command6
        // matches, it ends as Command5.
        QString right, wrong;
        for (int i = 1; i <= 6; ++i) {
            const QString b = QStringLiteral("Command%1").arg(i);
            (quiz.model().text(b) == gas ? right : wrong) = b;
        }
        answeredAt = clock.nsecsElapsed();
        press(wrong); // hazure: returns when it has closed
        press(QStringLiteral("Command12"));
        // Taken afresh, or atari's delay would also count the time hazure was open.
        answeredAt = clock.nsecsElapsed();
        press(right); // atari
    }
    print("atari", 1200, atari.open, "open for");
    print("hazure", 700, hazure.open, "open for");
    // The delays have no timer to be compared with, hence the target of 0.
    print("atari", 0, atari.delay, "shown after answer");
    print("hazure", 0, hazure.delay, "shown after answer");
    host.close(quiz);
    return 0;
}
