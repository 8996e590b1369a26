#pragma once

// Helpers for widget tests of the Qt layer: start-up as the program does it,
// clicks and keys through the window system's path, pixels in twips.

#include "shell/model/window.h"
#include "shell/qt/application.h"
#include "shell/qt/look.h"
#include "shell/qt/qthost.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace zuvka::test {

inline void setUpLikeTheProgram()
{
    setUpApplication(*static_cast<QApplication*>(QCoreApplication::instance()));
}

// Fails the running test at once, naming its text, when a message box
// shows that the test did not announce with expectMessageBox(): nobody
// would answer it, and the test would wait for its time-out instead.
class MessageBoxGuard final : public QObject {
public:
    static MessageBoxGuard& instance()
    {
        static MessageBoxGuard* guard = [] {
            auto* g = new MessageBoxGuard;
            qApp->installEventFilter(g);
            return g;
        }();
        return *guard;
    }
    int expected = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (!box)
            return false;
        if (expected > 0) {
            --expected;
            return false;
        }
        QTest::qFail(qPrintable(QStringLiteral("a message box nobody expected: ") + box->text()),
                     __FILE__, __LINE__);
        QMetaObject::invokeMethod(
            box, [box] { box->done(QMessageBox::No); }, Qt::QueuedConnection);
        return false;
    }
};

// The next `count` message boxes are the test's own to answer.
inline void expectMessageBox(int count = 1)
{
    MessageBoxGuard::instance().expected += count;
}

// A Qt host for a widget test: a lock of its own, which no other host of
// this run or of a suite beside it shares, so that a lock left held never
// makes another test a second copy; and a message box the test did not
// expect fails it at once.
inline std::unique_ptr<QtHost> testHost()
{
    static QTemporaryDir locks; // a lock file outlives its holder
    static int made = 0;
    MessageBoxGuard::instance();
    auto host = std::make_unique<QtHost>();
    host->setLockName(locks.filePath(QStringLiteral("zuvka-%1.lock").arg(++made)));
    return host;
}

inline TopWindow* shown(QtHost& host, const Window& window)
{
    TopWindow* top = host.topWindow(window);
    if (top && !QTest::qWaitForWindowExposed(top))
        return nullptr;
    return top;
}

// Opens `window` modelessly with its timers stopped, so that a window that
// closes itself on its timer (the splash, the feedback windows) stays for
// the test to look at. Null if it did not show.
inline TopWindow* openHeld(QtHost& host, Window& window)
{
    host.openModeless(window);
    host.holdTimers(window);
    return shown(host, window);
}

// A point of the client area as a point of the top-level window.
inline QPoint inWindow(TopWindow* top, QPoint client)
{
    return top->view()->mapTo(top, client);
}

inline QPoint centreOf(const Window& window, const char* element)
{
    return pxRect(*window.model().element(element).def).center();
}

// A click where the window system would deliver it: to whatever widget lies
// under the point, not to a widget chosen by the test.
inline void clickAt(TopWindow* top, QPoint client)
{
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, inWindow(top, client));
}

inline void key(TopWindow* top, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(top->windowHandle(), k, modifiers);
}

// The client area as the learner sees it, one image pixel per logical pixel.
inline QImage grabClient(TopWindow* top)
{
    return top->view()
        ->grab()
        .toImage()
        .scaled(top->view()->size())
        .convertToFormat(QImage::Format_RGB32);
}

inline QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// The name of the control holding the focus in `top`, or empty.
inline QString focused(TopWindow* top)
{
    return top->view()->elementOf(top->focusWidget());
}

} // namespace zuvka::test
