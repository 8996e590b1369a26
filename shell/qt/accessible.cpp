/*
 * Lets screen readers reach labels that are painted and have no widget of their own. The factory
 * at the end gives a view or frame a surface that numbers its child widgets first and its shown
 * labels after them. A label's interface is registered when its position is first asked for, then
 * found again by name. Both classes ask the enclosing view for the shown labels at each question,
 * so neither keeps a list that could go stale.
 */
#include "shell/qt/accessible.h"

#include "shell/qt/controls.h"
#include "shell/qt/windowview.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <optional>
#include <utility>

namespace zuvka {
namespace {

WindowView* viewOf(QWidget* container)
{
    // The search starts at the container itself and ends after its top-level window, so a window
    // parented to another never picks up that one's view. A null container gives null.
    for (QWidget* w = container; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* view = qobject_cast<WindowView*>(w))
            return view;
    }
    return nullptr;
}

// A painted label as a screen reader finds it: read-only static text, looked
// up afresh at every question, so that it follows the model.
class LabelAccessible final : public QAccessibleInterface {
public:
    LabelAccessible(QWidget* container, QString name)
        : container_(container), name_(std::move(name))
    {
    }

    bool isValid() const override { return current().has_value(); }
    // No QObject stands behind a painted label; SurfaceAccessible::indexOfChild() relies on this
    // null to tell labels from widgets.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return container_ ? container_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(container_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const auto label = current();
        return label && t == QAccessible::Name ? label->text : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override
    {
        const auto label = current();
        return label ? QRect(container_->mapToGlobal(label->rect.topLeft()), label->rect.size())
                     : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !container_ || !container_->isVisible() || !current();
        return s;
    }

private:
    std::optional<WindowView::ShownLabel> current() const
    {
        if (const WindowView* view = viewOf(container_)) {
            for (WindowView::ShownLabel& label : view->shownLabels(container_)) {
                if (label.name == name_)
                    return std::move(label);
            }
        }
        return std::nullopt;
    }

    // Turns null when the widget is destroyed; viewOf() then finds no view, and the label reads as
    // invalid, nameless and without a rectangle.
    QPointer<QWidget> container_;
    QString name_;
};

// The client area or a frame: its widgets, then its shown labels. The cache
// owns the labels' interfaces; they go with this one.
class SurfaceAccessible final : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    ~SurfaceAccessible() override
    {
        for (QAccessible::Id id : std::as_const(labels_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(shown().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        const QStringList names = shown();
        // With 3 widgets and 2 shown labels, indexes 0 to 2 are widgets and 3 and 4 labels; 5 or
        // -1 goes to the base class, which has no child there.
        if (index < widgets || index - widgets >= names.size())
            return QAccessibleWidget::child(index);
        // Keyed by name because a label's position shifts as others are shown or hidden. A new
        // name starts with a zero id, meaning not yet registered; the entry outlasts hiding, so
        // the same interface returns with the label.
        QAccessible::Id& id = labels_[names[index - widgets]];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new LabelAccessible(widget(), names[index - widgets]));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->object())
            return QAccessibleWidget::indexOfChild(child);
        const QStringList names = shown();
        for (int i = 0; i < names.size(); ++i) {
            // value() adds no entry for a label that child() never handed out, and the zero id
            // rules it out.
            const QAccessible::Id id = labels_.value(names[i]);
            if (id && QAccessible::accessibleInterface(id) == child)
                return QAccessibleWidget::childCount() + i;
        }
        return -1;
    }

private:
    QStringList shown() const
    {
        QStringList names;
        if (const WindowView* view = viewOf(widget())) {
            for (const WindowView::ShownLabel& label : view->shownLabels(widget()))
                names << label.name;
        }
        return names;
    }

    mutable QHash<QString, QAccessible::Id> labels_;
};

} // namespace

QAccessibleInterface* accessibleSurface(const QString& /*className*/, QObject* object)
{
    // Cast by the meta-object: a widget still being built or torn down is not
    // yet (or no longer) a view or a frame, and gets Qt's own interface.
    if (auto* view = qobject_cast<WindowView*>(object))
        return new SurfaceAccessible(view, QAccessible::Client);
    if (auto* frame = qobject_cast<FrameWidget*>(object))
        return new SurfaceAccessible(frame, QAccessible::Grouping);
    // Null leaves other widgets, such as buttons and text boxes, to Qt's own interfaces.
    return nullptr;
}

} // namespace zuvka
