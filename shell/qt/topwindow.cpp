#include "shell/qt/topwindow.h"

#include "shell/model/window.h"
#include "shell/qt/icon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cstring>

namespace zuvka {
namespace {

Qt::WindowFlags flagsFor(const WindowDef& def, bool owned)
{
    constexpr Qt::WindowFlags caption = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (def.kind) {
    case WindowKind::Borderless:
        if (owned)
            return Qt::Dialog | Qt::FramelessWindowHint;
        return (def.inTaskbar ? Qt::Window : Qt::SplashScreen) | Qt::FramelessWindowHint;
    case WindowKind::FixedDialog:
        return (def.inTaskbar ? Qt::Window : Qt::Dialog) | caption | Qt::WindowCloseButtonHint;
    case WindowKind::FixedSingle:
        return (def.inTaskbar ? Qt::Window : Qt::Dialog) | caption | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    case WindowKind::Sizeable:
        return Qt::Window | caption | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
               Qt::WindowCloseButtonHint;
    }
    return Qt::Window;
}

bool showsIcon(WindowKind kind)
{
    return kind == WindowKind::FixedSingle || kind == WindowKind::Sizeable;
}

// Qt's styles draw the focus ring only in a window that has seen a Tab
// (Qt::WA_KeyboardFocusChange), so a learner who pressed only Space and
// Enter never saw where the focus went. Any key shows it, and a window
// opened over a window so driven shows it from the start. Before any key it
// stays hidden, as for a learner with a mouse.
class FocusRing final : public QObject {
public:
    using QObject::QObject;

    static void watch()
    {
        static QPointer<FocusRing> ring;
        if (!ring) {
            ring = new FocusRing(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(ring);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress) {
            show(widget->window());
        } else if (event->type() == QEvent::Show && widget->isWindow() && widget->parentWidget() &&
                   widget->parentWidget()->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            show(widget);
        }
        return false;
    }

private:
    static void show(QWidget* window)
    {
        if (window->testAttribute(Qt::WA_KeyboardFocusChange))
            return;
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focus = window->focusWidget())
            focus->update();
    }
};

} // namespace

TopWindow::TopWindow(Window& window, ViewActions& actions, QWidget* owner)
    : QDialog(owner, flagsFor(window.def(), owner != nullptr)), window_(&window), actions_(&actions)
{
    FocusRing::watch();
    const WindowDef& def = window.def();
    setObjectName(window.name());
    setWindowTitle(QString::fromUtf8(def.caption));
    // An empty icon, not the owner's: dialog frames show none.
    setWindowIcon(showsIcon(def.kind) ? appIcon() : QIcon());
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!def.menus.empty()) {
        menuBar_ = new QMenuBar(this);
        layout->setMenuBar(menuBar_);
        buildMenus();
    }
    view_ = new WindowView(window, actions, this);
    layout->addWidget(view_);
    // The client area is exact; the menu bar adds to the window's height.
    view_->setFixedSize(view_->clientSize());
    // Sized now, so that it can be placed before it is shown.
    if (def.kind == WindowKind::Sizeable) {
        layout->activate();
        resize(layout->sizeHint());
        view_->setMinimumSize(0, 0);
        view_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->activate();
    }
}

void TopWindow::buildMenus()
{
    const WindowDef& def = window_->def();
    QHash<QByteArray, QMenu*> menus;
    auto hasItems = [&def](const char* menu) {
        for (const MenuDef& m : def.menus) {
            if (m.parent && std::strcmp(m.parent, menu) == 0)
                return true;
        }
        return false;
    };
    for (const MenuDef& m : def.menus) {
        const QString caption = QString::fromUtf8(m.caption);
        const QString name = QString::fromUtf8(m.name);
        QAction* action = nullptr;
        if (!m.parent && hasItems(m.name)) {
            QMenu* menu = menuBar_->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(QByteArray(m.name), menu);
            continue;
        }
        if (!m.parent)
            action = menuBar_->addAction(caption);
        else if (QMenu* menu = menus.value(QByteArray(m.parent)))
            action = menu->addAction(caption);
        if (!action)
            continue;
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, name] { actions_->activate(*window_, name); });
    }
}

void TopWindow::place()
{
    QPoint centre;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (window_->def().placement == Placement::CentreOwner && owner) {
        centre = owner->frameGeometry().center();
    } else {
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        centre = screen ? screen->availableGeometry().center() : QPoint(width() / 2, height() / 2);
    }
    // The whole window is centred, caption and borders too. Windows knows
    // them once the native window exists; move() places the frame.
#ifdef Q_OS_WIN
    winId();
#endif
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize whole = size().grownBy(margins);
    move(centre - QPoint(whole.width() / 2, whole.height() / 2));
}

bool TopWindow::focusNextPrevChild(bool next)
{
    return view_->moveFocus(next);
}

void TopWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Wherever the focus is; a window without an Esc button ignores it.
        if (event->modifiers() == Qt::NoModifier)
            actions_->escape(*window_);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept(); // there is no default button
        return;
    default:
        // Past QDialog's handler, whose arrow keys would move the focus
        // between buttons.
        QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
    }
}

void TopWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!framed_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool TopWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A window paints and flushes as it handles its exposure; the frame is
    // out once that event is done.
    if (!framed_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        framed_ = true;
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &TopWindow::firstFrame, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TopWindow::closeEvent(QCloseEvent* event)
{
    // The window's own handler decides; the host closes it if it must. A
    // borderless window has no close box: only its own handlers close it,
    // whatever the window manager asks.
    event->ignore();
    if (window_->def().kind != WindowKind::Borderless)
        actions_->closeBox(*window_);
}

} // namespace zuvka
