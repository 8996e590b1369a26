// Renders every window of the program to PNG, as a learner would see its
// client area and menu bar: zuvka_screenshots <directory> <suffix>.
// Run from the directory that holds the data file.

#include "shell/program/program.h"
#include "shell/qt/application.h"
#include "shell/qt/qthost.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace zuvka;

void settle(int ms = 50)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void press(QtHost& host, Window& window, const char* element)
{
    host.activate(window, QString::fromLatin1(element));
    settle();
}

// An answer button that does not name the question's gas.
QString wrongAnswer(Window& quiz)
{
    const QString gas = quiz.model().text("Text1");
    for (int i = 1; i <= 6; ++i) {
        QString button = QStringLiteral("Command%1").arg(i);
        if (quiz.model().text(button) != gas)
            return button;
    }
    return {};
}

Window& quizWithHint(QtHost& host, Program& program)
{
    Mondai2& quiz = program.quiz();
    host.openModeless(quiz);
    press(host, quiz, "Command10");
    press(host, quiz, "Command11");
    return quiz;
}

// The sound box stays checked as a learner finds it; nothing is played.
class Silence final : public SoundDevice {
public:
    void prepare() override {}
    bool load(const QString&) override { return false; }
    void play(const QString&) override {}
    void stop() override {}
};

// One moment for every picture: the status bar's date and time, and through
// the seed every random draw, are the same at each run, so runs compare.
class StoppedClock final : public Clock {
public:
    QTime timeOfDay() override { return {10, 30, 15}; }
    QDate date() override { return {2026, 4, 1}; }
};

struct Shot {
    QString file;
    std::function<Window&(QtHost&, Program&)> setUp;
};

// Pictures of windows in a state other than as they open; every window is
// also shown as it opens, in a picture named after it.
const Shot states[] = {
    {"zuvkamain-note-end",
     [](QtHost& host, Program& p) -> Window& {
         host.openModeless(p.mainWindow());
         QWidget* note = host.topWindow(p.mainWindow())->view()->widget("Text4");
         note->setFocus();
         QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
         QCoreApplication::sendEvent(note, &end);
         return p.mainWindow();
     }},
    {"mondai2-hint1", [](QtHost& host, Program& p) -> Window& { return quizWithHint(host, p); }},
    {"mondai2-blocked",
     [](QtHost& host, Program& p) -> Window& {
         Window& quiz = quizWithHint(host, p);
         host.activate(quiz, wrongAnswer(quiz)); // hazure for 700 ms
         settle();
         return quiz;
     }},
    {"mondai2-hint2",
     [](QtHost& host, Program& p) -> Window& {
         Window& quiz = quizWithHint(host, p);
         host.activate(quiz, wrongAnswer(quiz));
         press(host, quiz, "Command12");
         return quiz;
     }},
    {"mondai1-chosen",
     [](QtHost& host, Program& p) -> Window& {
         host.openModeless(p.practice());
         press(host, p.practice(), "Command12");
         return p.practice();
     }},
    {"mondai1-uncovered",
     [](QtHost& host, Program& p) -> Window& {
         host.openModeless(p.practice());
         for (const char* button : {"Command15", "Command3", "Command6", "Command8"})
             press(host, p.practice(), button);
         return p.practice();
     }},
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zuvka_screenshots <directory> [suffix]\n");
        return 2;
    }
    setUpApplication(app);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "zuvka_screenshots: cannot make %s\n", argv[1]);
        return 1;
    }
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    QtHost host;
    Silence silence;
    host.setSound(&silence);
    StoppedClock clock;
    host.setClock(&clock);
    // A lock of its own per run: renderings in several build trees at once
    // must not see each other as a second copy.
    host.setLockName(
        QStringLiteral("zuvka-screenshots-%1.lock").arg(QCoreApplication::applicationPid()));
    // Nothing answers a message box here; give up rather than hang.
    QTimer::singleShot(120000, &app, [] {
        std::fprintf(stderr, "zuvka_screenshots: no progress, giving up\n");
        std::_Exit(1);
    });
    host.setDataFilePath(QDir::current().filePath(QStringLiteral("zuvkadata.csv")));
    Program program(host);
    std::vector<Shot> shots;
    for (Window* w : program.windows()) {
        shots.push_back({w->name(), [w](QtHost& h, Program&) -> Window& {
                             h.openModeless(*w);
                             h.holdTimers(*w);
                             return *w;
                         }});
    }
    shots.insert(shots.end(), std::begin(states), std::end(states));
    int failed = 0;
    for (const Shot& shot : shots) {
        Window& window = shot.setUp(host, program);
        settle(100);
        const QString file = out.filePath(shot.file + suffix + ".png");
        TopWindow* top = host.topWindow(window);
        if (!top || !top->grab().save(file)) {
            std::fprintf(stderr, "could not render %s\n", qPrintable(shot.file));
            ++failed;
        } else {
            std::printf("%s\n", qPrintable(file));
        }
        for (Window* w : program.windows())
            host.close(*w);
        settle();
    }
    return failed ? 1 : 0;
}
