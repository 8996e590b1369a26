#include "shell/qt/windowview.h"

#include "shell/model/window.h"
#include "shell/qt/controls.h"
#include "shell/qt/look.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <utility>

namespace zuvka {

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
        connect(button, &QPushButton::clicked, this, [this, name] {
            noteFocus(); // before the handler, so the model can tell what it brought
            actions_->activate(*window_, name);
        });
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

void WindowView::setShown(const Element& e, QWidget* widget, bool shown)
{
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

void WindowView::noteFocus()
{
    if (!detached_ && window_->isOpen())
        window_->model().setFocus(elementOf(QWidget::window()->focusWidget()));
}

void WindowView::giveFocus(const QString& name, Qt::FocusReason reason)
{
    QWidget* w = widgets_.value(name);
    if (w)
        w->setFocus(reason);
    else if (QWidget* f = QWidget::window()->focusWidget())
        f->clearFocus();
    window_->model().setFocus(w ? name : QString());
}

void WindowView::sync()
{
    if (detached_ || !window_->isOpen())
        return;
    WindowModel& model = window_->model();
    noteFocus();
    const QString focus = model.focusAfterChange();
    const bool moves = focus != model.focus();
    if (model.revision() == revision_ && !moves)
        return;
    revision_ = model.revision();

    std::vector<std::pair<const Element*, QWidget*>> showing;
    std::vector<std::pair<const Element*, QWidget*>> hiding;
    int changes = 0;
    const auto& elements = model.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        QWidget* widget = widgets_.value(elements[i].name);
        if (!widget)
            continue;
        const bool shown = model.shownAt(i);
        changes += widget->isVisibleTo(widget->parentWidget()) != shown;
        (shown ? showing : hiding).emplace_back(&elements[i], widget);
    }
    // Qt asks the window system where the pointer is for every widget shown
    // under it, and a quiz start shows a dozen. Shown while the view is
    // hidden, they come up with it: one pointer query, one layout, one paint.
    const bool batch = changes > 1 && isVisible();
    if (batch) {
        batching_ = true;
        hide();
    }
    // Show first and move the focus, so that Qt never picks a successor of
    // its own for a focused widget that is about to be hidden.
    for (const auto& [e, widget] : showing)
        setShown(*e, widget, true);
    if (moves && !batch)
        giveFocus(focus, Qt::OtherFocusReason);
    for (const auto& [e, widget] : hiding)
        setShown(*e, widget, false);
    if (batch) {
        show();
        batching_ = false;
        if (QWidget::window()->focusWidget() != widgets_.value(focus))
            giveFocus(focus, Qt::OtherFocusReason);
    }
    update();
    for (QWidget* w : std::as_const(widgets_)) {
        if (dynamic_cast<FrameWidget*>(w))
            w->update();
    }
}

void WindowView::focusFirst()
{
    if (!detached_ && window_->isOpen())
        giveFocus(window_->model().firstFocus(), Qt::OtherFocusReason);
}

bool WindowView::moveFocus(bool forward)
{
    // While a sync has the view hidden, Qt's own move is not the learner's.
    if (batching_ || detached_ || !window_->isOpen())
        return true;
    const QString next =
        window_->model().nextTabStop(elementOf(QWidget::window()->focusWidget()), forward);
    if (!next.isEmpty())
        giveFocus(next, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void WindowView::paintSurface(QPainter& painter, const char* container) const
{
    if (detached_ || !window_->isOpen())
        return;
    const WindowModel& model = window_->model();
    const auto& elements = model.elements();
    for (std::size_t i = elements.size(); i-- > 0;) {
        const Element& e = elements[i];
        if (isPainted(e.def->kind) && e.def->in(container) && model.shownAt(i))
            paintElement(painter, *e.def, e.text, palette());
    }
}

std::vector<WindowView::ShownLabel> WindowView::shownLabels(const QWidget* container) const
{
    std::vector<ShownLabel> labels;
    if (detached_ || !window_->isOpen())
        return labels;
    const QByteArray frame = container == this ? QByteArray() : elementOf(container).toUtf8();
    const WindowModel& model = window_->model();
    const auto& elements = model.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.def->kind == Kind::Label &&
            e.def->in(container == this ? nullptr : frame.constData()) && model.shownAt(i))
            labels.push_back({e.name, e.text, labelRect(*e.def, e.text), 0});
    }
    // Row by row, each row left to right, so that a row of the reference
    // table reads as one (gas name, formula letters, subscript, colour, ...):
    // labels whose heights overlap share a row, as subscripts and two-line
    // cells start lower or higher than the row's name.
    std::ranges::stable_sort(labels, {}, [](const ShownLabel& l) { return l.rect.top(); });
    int bottom = INT_MIN;
    int top = 0;
    for (ShownLabel& l : labels) {
        if (l.rect.top() > bottom)
            top = l.rect.top();
        bottom = std::max(bottom, l.rect.bottom());
        l.row = top;
    }
    std::ranges::stable_sort(labels, {},
                             [](const ShownLabel& l) { return std::pair(l.row, l.rect.left()); });
    return labels;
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

} // namespace zuvka
