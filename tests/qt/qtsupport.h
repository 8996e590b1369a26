#pragma once

// Helpers for widget tests of the Qt layer: start-up as the program does it,
// clicks and keys through the window system's path, pixels in twips.

#include "shell/model/window.h"
#include "shell/qt/application.h"
#include "shell/qt/look.h"
#include "shell/qt/qthost.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

namespace zuvka::test {

inline void setUpLikeTheProgram()
{
    setUpApplication(*static_cast<QApplication*>(QCoreApplication::instance()));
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
