// Long use through the real widgets: a thousand quiz questions and a thousand
// practice choices (400 of each on Windows), each window opened from the main
// window's buttons as the learner does. The feedback windows' timers are fired
// as soon as the windows are shown, so a question takes milliseconds instead
// of two seconds. Memory in use must not grow once the caches have warmed up.

#include "shell/model/window.h"
#include "shell/program/program.h"
#include "shell/qt/application.h"
#include "shell/qt/qthost.h"
#include "shell/qt/qtsound.h"
#include "tests/qt/qtsupport.h"
#include "tests/support/fixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>
#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h> // after windows.h, whose types it needs
#else
#include <malloc.h>
#endif

using namespace zuvka;
using namespace zuvka::test;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true; // the allocator keeps freed memory in quarantine
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

#ifdef Q_OS_WIN
// Under Wine a question takes some 200 ms, and a choice some 240, more than
// twice that on a busy machine: 400 of each keep the run well inside its
// time-out, with 300 measured after the warm-up.
constexpr int total = 400;
#else
constexpr int total = 1000;
#endif
constexpr int warmUp = 100;
constexpr int perOpening = 10; // questions or choices each time the window is opened
// 2 MiB over the 900 steps after the warm-up; on Windows as much a step.
constexpr double allowedGrowthMiB = 2.0 * (total - warmUp) / 900;

struct Memory {
    double rssMiB = 0;  // resident set, from the kernel
    double heapMiB = 0; // bytes handed out by malloc and not yet freed
};

Memory sampleMemory()
{
    // Widgets closed with deleteLater() are gone before we count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Memory m;
#ifdef Q_OS_WIN
    // The bytes handed out by every heap of the process, as mallinfo2 counts
    // them on Linux (Wine reports no private bytes at all), and the working
    // set for the resident set.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    double busy = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += double(entry.cbData);
        }
        HeapUnlock(heap);
    }
    m.heapMiB = busy / (1024.0 * 1024.0);
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        m.rssMiB = double(counters.WorkingSetSize) / (1024.0 * 1024.0);
    return m;
#else
    const struct mallinfo2 info = mallinfo2();
    m.heapMiB = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                m.rssMiB = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return m;
#endif
}

#ifdef Q_OS_WIN
// Wine has no EnableNonClientDpiScaling, and Qt says so for every window it
// makes: thousands of lines here, past which Qt Test prints nothing more, not
// even the figures below.
QtMessageHandler testOutput = nullptr;

void withoutWineNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("EnableNonClientDpiScaling() failed")))
        testOutput(type, context, message);
}
#endif

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void quizQuestions();
    void practiceChoices();

private:
    // Runs `drive` inside the modal window that `button` of the main window
    // opens, then closes it with its back button; returns when it has closed.
    void session(const char* button, Window& window, const std::function<void(TopWindow*)>& drive);
    bool click(TopWindow* top, const QString& element);
    bool expect(bool condition, const QString& what);
    bool playQuestion(TopWindow* top, int number);
    bool practiseChoice(TopWindow* top, int number);
    void soak(const char* what, const char* button, Window& window,
              const std::function<bool(TopWindow*, int)>& step);

    std::unique_ptr<QtSound> sound;
    std::unique_ptr<QtHost> host;
    std::unique_ptr<Program> program;
    TopWindow* main = nullptr;
    QString fault; // the first thing that went wrong, if anything
    int atariShown = 0;
    int hazureShown = 0;
};

void TestSoak::initTestCase()
{
#ifdef Q_OS_WIN
    testOutput = qInstallMessageHandler(withoutWineNoise);
#endif
    // The style's pixmap cache stays on: with one palette per set of colours
    // it holds one entry per look, whatever the number of openings.
    setUpApplication(*static_cast<QApplication*>(QCoreApplication::instance()));
    QVERIFY2(QFile::exists(sampleDataPath()), "build zuvka_assets first");
    // The sounds are opened by bare name, as in the program's own directory.
    QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZUVKA_RUNTIME_DIR")));

    host = testHost();
    // The sound module from beside the program, as the program loads it.
    sound = std::make_unique<QtSound>(qEnvironmentVariable("ZUVKA_RUNTIME_DIR"));
    host->setSound(sound.get());
    host->setDataFilePath(sampleDataPath());
    program = std::make_unique<Program>(*host);

    // A feedback window's timer is fired as soon as the window's modal loop
    // runs; the window then goes exactly the way its own timer would take it.
    connect(host.get(), &QtHost::windowShown, this, [this](const QString& name) {
        Window* feedback = nullptr;
        if (name == QLatin1String("atari")) {
            feedback = &program->quiz().atari();
            ++atariShown;
        } else if (name == QLatin1String("hazure")) {
            feedback = &program->quiz().hazure();
            ++hazureShown;
        }
        if (feedback)
            QTimer::singleShot(0, host.get(),
                               [this, feedback] { host->activate(*feedback, "Timer1"); });
    });

    // The program's own start: the splash hands over to the main window.
    host->openModeless(program->splash());
    QTRY_VERIFY_WITH_TIMEOUT(host->topWindow(program->mainWindow()), 5000);
    main = host->topWindow(program->mainWindow());
    QVERIFY(QTest::qWaitForWindowExposed(main));
}

void TestSoak::cleanupTestCase()
{
    if (host && !host->ended())
        host->close(program->mainWindow());
    program.reset();
    host.reset();
}

bool TestSoak::expect(bool condition, const QString& what)
{
    if (!condition && fault.isEmpty())
        fault = what;
    return condition;
}

// A click where the window system would deliver it: to whatever widget lies
// under the centre of the element, so a hidden or covered one gets nothing.
bool TestSoak::click(TopWindow* top, const QString& element)
{
    QWidget* widget = top->view()->widget(element);
    if (!expect(widget && widget->isVisible(), element + QStringLiteral(" is not there to click")))
        return false;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(top, widget->rect().center()));
    return true;
}

void TestSoak::session(const char* button, Window& window,
                       const std::function<void(TopWindow*)>& drive)
{
    // Whatever goes wrong, the window is closed again, so the modal loop it
    // runs in never outlives the test.
    auto leave = [this, &window] {
        if (window.isOpen() && !click(host->topWindow(window), QStringLiteral("Command19")))
            host->close(window);
    };
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [this, &window, &leave] {
        expect(false, window.name() + QStringLiteral(" was left open"));
        leave();
    });
    QMetaObject::Connection started;
    started = connect(host.get(), &QtHost::windowShown, this,
                      [this, &window, &drive, &started, &leave](const QString& name) {
                          if (name != window.name())
                              return;
                          disconnect(started);
                          QTimer::singleShot(0, this, [this, &window, &drive, &leave] {
                              if (TopWindow* top = host->topWindow(window))
                                  drive(top);
                              leave();
                          });
                      });
    watchdog.start(120000);
    click(main, QString::fromLatin1(button)); // returns once the window has closed
    disconnect(started);
    expect(!window.isOpen(), window.name() + QStringLiteral(" is still open"));
}

// Start, first hint, a wrong answer, second hint, the right answer. Every
// tenth question also goes through the third and fourth hints, where a wrong
// answer no longer hides the other buttons.
bool TestSoak::playQuestion(TopWindow* top, int number)
{
    const Window& quiz = program->quiz();
    const WindowModel& m = quiz.model();
    if (!click(top, "Command10"))
        return false;
    const QString gas = m.text("Text1");
    if (!expect(std::find(std::begin(gasNames), std::end(gasNames), gas) != std::end(gasNames),
                QStringLiteral("question %1 drew \"%2\"").arg(number).arg(gas)))
        return false;
    QString right;
    QStringList wrong;
    for (int i = 1; i <= 6; ++i) {
        const QString b = QStringLiteral("Command%1").arg(i);
        if (m.text(b) == gas)
            right = b;
        else
            wrong << b;
    }
    if (!expect(!right.isEmpty() && wrong.size() == 5,
                QStringLiteral("question %1: no one button names %2").arg(number).arg(gas)))
        return false;
    // Three different wrong answers, changing from question to question.
    const QString first = wrong[number % 5];
    const QString second = wrong[(number + 1) % 5];
    const QString third = wrong[(number + 2) % 5];

    if (!click(top, "Command11"))
        return false;
    const int hazureBefore = hazureShown;
    if (!click(top, first))
        return false;
    if (!expect(hazureShown == hazureBefore + 1 && !m.visible(first) && m.visible("Text20"),
                QStringLiteral("question %1: the wrong answer was not taken").arg(number)))
        return false;
    if (!click(top, "Command12"))
        return false;
    if (number % 10 == 0) {
        if (!click(top, second) || !click(top, "Command13") || !click(top, "Command14") ||
            !click(top, third))
            return false;
        if (!expect(hazureShown == hazureBefore + 3 && !m.visible("Text20") &&
                        top->view()->widget(right)->isVisible(),
                    QStringLiteral("question %1: the last hint left the prompt").arg(number)))
            return false;
    }
    const int atariBefore = atariShown;
    if (!click(top, right))
        return false;
    return expect(atariShown == atariBefore + 1 && m.visible("Command10") &&
                      top->view()->widget("Command10")->isVisible(),
                  QStringLiteral("question %1: the start button did not come back").arg(number));
}

// A gas button (or the random one), then every "→" button in turn.
bool TestSoak::practiseChoice(TopWindow* top, int number)
{
    const WindowModel& m = program->practice().model();
    const int choice = number % 7; // 0: random, 1 to 6: the gas buttons
    if (!click(top, QStringLiteral("Command1%1").arg(choice + 1)))
        return false;
    const QString gas = m.text("Text1");
    if (!expect(choice == 0
                    ? std::find(std::begin(gasNames), std::end(gasNames), gas) != std::end(gasNames)
                    : gas == gasNames[choice - 1],
                QStringLiteral("choice %1 shows \"%2\"").arg(number).arg(gas)))
        return false;
    for (int item = 2; item <= 8; ++item) {
        const QString cover = QStringLiteral("Text1%1").arg(item - 1);
        if (!expect(m.visible(cover),
                    QStringLiteral("choice %1: %2 was not covered again").arg(number).arg(item)))
            return false;
        if (!click(top, QStringLiteral("Command%1").arg(item)))
            return false;
        if (!expect(!m.visible(cover) &&
                        top->view()->widget(QStringLiteral("Text%1").arg(item))->isVisible(),
                    QStringLiteral("choice %1: value %2 not uncovered").arg(number).arg(item)))
            return false;
    }
    return true;
}

void TestSoak::soak(const char* what, const char* button, Window& window,
                    const std::function<bool(TopWindow*, int)>& step)
{
    QElapsedTimer clock;
    clock.start();
    Memory warm, end;
    int done = 0;
    while (done < total && fault.isEmpty()) {
        session(button, window, [&](TopWindow* top) {
            for (int i = 0; i < perOpening && step(top, done + 1); ++i)
                ++done;
        });
        if (done == warmUp)
            warm = sampleMemory();
        // Where a run that is too slow got to.
        if (done % 100 == 0 && done < total)
            qInfo("%d %s in %.1f s", done, what, double(clock.elapsed()) / 1000.0);
    }
    end = sampleMemory();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(done, total);
    const double seconds = double(clock.elapsed()) / 1000.0;
    qInfo("%d %s in %.1f s (%.1f ms each), opened %d times", total, what, seconds,
          seconds * 1000.0 / total, total / perOpening);
    qInfo("after %d: VmRSS %.2f MiB, heap in use %.2f MiB", warmUp, warm.rssMiB, warm.heapMiB);
    qInfo("after %d: VmRSS %.2f MiB, heap in use %.2f MiB", total, end.rssMiB, end.heapMiB);
    qInfo("growth: VmRSS %+.2f MiB, heap %+.2f MiB", end.rssMiB - warm.rssMiB,
          end.heapMiB - warm.heapMiB);
    if (sanitized) {
        qInfo("under AddressSanitizer the heap is its own and keeps freed memory in "
              "quarantine: growth not judged, leaks are reported at exit");
        return;
    }
    QVERIFY2(warm.heapMiB > 0 && end.heapMiB > 0, "no heap figure to judge");
    QVERIFY2(end.heapMiB - warm.heapMiB < allowedGrowthMiB, "the heap grows with use");
#ifndef Q_OS_WIN
    // Under Wine the working set moves with Wine's own caches and mappings;
    // the heap above is the program's.
    QVERIFY2(end.rssMiB - warm.rssMiB < allowedGrowthMiB, "the resident set grows with use");
#endif
}

void TestSoak::quizQuestions()
{
    atariShown = hazureShown = 0;
    soak("quiz questions", "Command1", program->quiz(),
         [this](TopWindow* top, int n) { return playQuestion(top, n); });
    QCOMPARE(atariShown, total);
    QCOMPARE(hazureShown, total + 2 * (total / 10));
    QVERIFY(!program->quiz().atari().isOpen() && !program->quiz().hazure().isOpen());
}

void TestSoak::practiceChoices()
{
    soak("practice choices", "Command8", program->practice(),
         [this](TopWindow* top, int n) { return practiseChoice(top, n); });
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
