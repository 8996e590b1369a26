#include "windowview.h"

#include "controls.h"
#include "icon.h"
#include "look.h"
#include "window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace zuvka {
namespace {

bool inContainer(const ElementDef& def, const char* container)
{
    if (!def.parent || !container)
        return def.parent == container;
    return std::strcmp(def.parent, container) == 0;
}

bool takesInput(Kind kind)
{
    return kind == Kind::Button || kind == Kind::TextBox || kind == Kind::CheckBox;
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

WindowView::WindowView(Window& window, ViewActions& actions, QWidget* parent)
    : QWidget(parent), window_(&window), actions_(&actions),
      client_(px(window.def().width), px(window.def().height))
{
    const WindowDef& def = window.def();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colourOr(def.back, palette.color(QPalette::Window)));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(elementFont(plainStyle));
    resize(client_);

    // Frames first, so that what they hold can be placed inside them.
    for (const ElementDef& e : def.elements) {
        if (e.kind == Kind::Frame)
            createControl(e);
    }
    for (const ElementDef& e : def.elements) {
        if (isControl(e.kind) && e.kind != Kind::Frame)
            createControl(e);
    }
    // Bottom of the stack first, so that the top of the list ends on top.
    for (auto e = def.elements.rbegin(); e != def.elements.rend(); ++e) {
        if (QWidget* w = widgets_.value(QString::fromUtf8(e->name)))
            w->raise();
    }
    sync();
}

void WindowView::createControl(const ElementDef& def)
{
    const QString name = QString::fromUtf8(def.name);
    QWidget* parent = def.parent ? widgets_.value(QString::fromUtf8(def.parent), this) : this;
    const Style& style = *def.style;
    QWidget* widget = nullptr;
    switch (def.kind) {
    case Kind::Button: {
        auto* button = new ButtonWidget(parent);
        button->setFont(elementFont(style));
        connect(button, &QPushButton::clicked, this,
                [this, name] { actions_->activate(*window_, name); });
        widget = button;
        break;
    }
    case Kind::TextBox: {
        TextBox* box = nullptr;
        if (style.multiLine) {
            auto* multi = new MultiBox(style, parent);
            box = multi;
            widget = multi;
        } else {
            auto* line = new LineBox(style, parent);
            box = line;
            widget = line;
        }
        box->edited = [this, name](const QString& text) {
            if (!detached_ && window_->isOpen())
                window_->model().setText(name, text);
        };
        break;
    }
    case Kind::CheckBox: {
        auto* check = new QCheckBox(parent);
        check->setFont(elementFont(style));
        // Buttons fill with the Button role and Fusion writes the label in
        // WindowText: both follow the style.
        QPalette p = check->palette();
        const QColor back = colourOr(style.back, p.color(QPalette::Window));
        const QColor fore = colourOr(style.fore, p.color(QPalette::ButtonText));
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Button, back);
        p.setColor(QPalette::WindowText, fore);
        p.setColor(QPalette::ButtonText, fore);
        check->setPalette(p);
        check->setAutoFillBackground(style.back.has_value());
        connect(check, &QCheckBox::clicked, this, [this, name](bool checked) {
            if (!detached_ && window_->isOpen())
                window_->model().setChecked(name, checked);
        });
        widget = check;
        break;
    }
    case Kind::Frame: {
        auto* frame = new FrameWidget(style, parent);
        const QByteArray container(def.name);
        frame->paintContents = [this, container](QPainter& painter) {
            paintSurface(painter, container.constData());
        };
        widget = frame;
        break;
    }
    case Kind::StatusBar:
        widget = statusBar_ = new StatusBarWidget(window_->host().clock(), parent);
        statusHeight_ = px(def.d);
        break;
    default:
        return;
    }
    widget->setObjectName(name);
    widget->setGeometry(pxRect(def));
    widget->setFocusPolicy(takesInput(def.kind) && def.tab >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    widgets_.insert(name, widget);
    names_.insert(widget, name);
}

QString WindowView::elementOf(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        const auto found = names_.constFind(widget);
        if (found != names_.constEnd())
            return *found;
        if (widget == this)
            break;
    }
    return {};
}

void WindowView::setShown(const QString& name, QWidget* widget, bool shown)
{
    const WindowModel& model = window_->model();
    const Element& e = model.element(name);
    // Nothing the learner cannot see may reach a screen reader.
    const QString text = shown ? e.text : QString();
    QString accessible = withoutMnemonic(text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->text() != text)
            button->setText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        if (check->text() != text)
            check->setText(text);
        check->setChecked(e.checked);
    } else if (auto* frame = dynamic_cast<FrameWidget*>(widget)) {
        if (frame->title() != text)
            frame->setTitle(text);
    } else if (auto* box = dynamic_cast<TextBox*>(widget)) {
        box->setText(text);
        if (shown && e.def->role)
            accessible = QString::fromUtf8(e.def->role);
    } else if (widget == statusBar_) {
        accessible = shown ? QStringLiteral("ステータスバー") : QString();
    }
    if (widget->accessibleName() != accessible)
        widget->setAccessibleName(accessible);
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

void WindowView::sync()
{
    if (detached_ || !window_->isOpen())
        return;
    const WindowModel& model = window_->model();
    const QWidget* focused = QWidget::window()->focusWidget();
    const QString focusName = elementOf(focused);
    const bool lost = !focusName.isEmpty() && !model.reachable(focusName);
    if (model.revision() == revision_ && !lost)
        return;
    revision_ = model.revision();

    std::vector<std::pair<QString, QWidget*>> showing;
    std::vector<std::pair<QString, QWidget*>> hiding;
    for (const Element& e : model.elements()) {
        QWidget* widget = widgets_.value(e.name);
        if (!widget)
            continue;
        bool shown = e.visible && !model.covered(e.name);
        if (shown && e.def->parent) {
            const QString frame = QString::fromUtf8(e.def->parent);
            shown = model.visible(frame) && !model.covered(frame);
        }
        (shown ? showing : hiding).emplace_back(e.name, widget);
    }
    // Show first and move the focus, so that Qt never picks a successor of
    // its own for a focused widget that is about to be hidden.
    for (const auto& [name, widget] : showing)
        setShown(name, widget, true);
    if (lost) {
        const QString next = model.focusSuccessor(focusName);
        if (QWidget* w = widgets_.value(next))
            w->setFocus(Qt::OtherFocusReason);
        else if (QWidget* f = QWidget::window()->focusWidget())
            f->clearFocus();
    }
    for (const auto& [name, widget] : hiding)
        setShown(name, widget, false);
    update();
    for (QWidget* w : std::as_const(widgets_)) {
        if (dynamic_cast<FrameWidget*>(w))
            w->update();
    }
}

void WindowView::focusFirst()
{
    if (detached_ || !window_->isOpen())
        return;
    if (QWidget* w = widgets_.value(window_->model().firstFocus()))
        w->setFocus(Qt::OtherFocusReason);
}

bool WindowView::moveFocus(bool forward)
{
    if (detached_ || !window_->isOpen())
        return true;
    const WindowModel& model = window_->model();
    const auto chain = model.tabChain();
    if (chain.empty())
        return true;
    const QString current = elementOf(QWidget::window()->focusWidget());
    QString next;
    const auto at = std::find(chain.begin(), chain.end(), current);
    if (at != chain.end()) {
        const std::ptrdiff_t i = at - chain.begin();
        const std::ptrdiff_t n = std::ptrdiff_t(chain.size());
        next = chain[std::size_t((i + (forward ? 1 : n - 1)) % n)];
    } else {
        // From a control that is no stop: the neighbouring tab positions.
        const int tab = current.isEmpty() ? -1 : model.element(current).def->tab;
        next = forward ? chain.front() : chain.back();
        if (forward) {
            for (const QString& name : chain) {
                if (model.element(name).def->tab > tab) {
                    next = name;
                    break;
                }
            }
        } else {
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (model.element(*it).def->tab < tab) {
                    next = *it;
                    break;
                }
            }
        }
    }
    if (QWidget* w = widgets_.value(next))
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void WindowView::paintSurface(QPainter& painter, const char* container) const
{
    if (detached_ || !window_->isOpen())
        return;
    const auto& elements = window_->model().elements();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (e->visible && isPainted(e->def->kind) && inContainer(*e->def, container))
            paintElement(painter, *e->def, e->text, palette());
    }
}

void WindowView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paintSurface(painter, nullptr);
}

void WindowView::resizeEvent(QResizeEvent* /*event*/)
{
    // The status bar keeps to the bottom edge at full width; nothing else moves.
    if (statusBar_)
        statusBar_->setGeometry(0, height() - statusHeight_, width(), statusHeight_);
}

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

} // namespace

TopWindow::TopWindow(Window& window, ViewActions& actions, QWidget* owner)
    : QDialog(owner, flagsFor(window.def(), owner != nullptr)), window_(&window), actions_(&actions)
{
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
        centre = owner->geometry().center();
    } else {
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        centre = screen ? screen->availableGeometry().center() : QPoint(width() / 2, height() / 2);
    }
    move(centre - QPoint(width() / 2, height() / 2));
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
        QWidget::keyPressEvent(event);
    }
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
