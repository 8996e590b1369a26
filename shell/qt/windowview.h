#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <vector>

namespace zuvka {

class Window;
struct Element;
struct ElementDef;

// What the widgets of a window pass on: the learner's actions, each of which
// may run a handler.
class ViewActions {
public:
    virtual ~ViewActions() = default;
    virtual void activate(Window& window, const QString& element) = 0;
    virtual void escape(Window& window) = 0;
    virtual void closeBox(Window& window) = 0;
};

// The client area of one open window: its controls as widgets at their
// places, stacked as the layout says, and its labels, lines, shapes and
// images painted beneath them. A QObject of its own class, so that its
// accessible interface can tell it.
class WindowView final : public QWidget {
    Q_OBJECT

public:
    WindowView(Window& window, ViewActions& actions, QWidget* parent);

    Window& source() const { return *window_; }
    QSize clientSize() const { return client_; }

    // The widget of a control, or null.
    QWidget* widget(const QString& element) const { return widgets_.value(element); }
    // The control a widget shows (or lies inside), or empty.
    QString elementOf(const QWidget* widget) const;

    // Brings every widget in line with the model: shown or not (a covered
    // control is not shown), texts, checked states, and the focus if the
    // focused control left reach. Cheap when the model has not changed.
    void sync();
    // The focus as the window opens.
    void focusFirst();
    // Tab and Shift+Tab along the model's tab chain; true when handled.
    bool moveFocus(bool forward);
    // Forgets the model: the window has closed.
    void detach() { detached_ = true; }

    // A label painted on this view or on one of its frames, its rectangle in
    // that container's coordinates.
    struct ShownLabel {
        QString name;
        QString text;
        QRect rect;
        int row; // top of the row it is read in
    };
    // The shown labels of `container` (this view or one of its frames), in
    // the order a screen reader reads them.
    std::vector<ShownLabel> shownLabels(const QWidget* container) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControl(const ElementDef& def);
    void paintSurface(QPainter& painter, const char* container) const;
    void setShown(const Element& e, QWidget* widget, bool shown);
    // Tells the model where the focus is, or puts it there.
    void noteFocus();
    void giveFocus(const QString& name, Qt::FocusReason reason);

    Window* window_;
    ViewActions* actions_;
    QSize client_;
    QHash<QString, QWidget*> widgets_;
    QHash<const QWidget*, QString> names_;
    QWidget* statusBar_ = nullptr;
    int statusHeight_ = 0;
    quint64 revision_ = ~quint64(0);
    bool detached_ = false;
    bool batching_ = false;
};

} // namespace zuvka
