#pragma once

#include "shell/model/host.h"
#include "shell/model/layout.h"
#include "shell/model/windowmodel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zuvka {

class RecordTable;

// A window's meaning: its layout table, its elements while it is open, and
// one handler per element action. The host opens and closes it and passes
// the learner's actions in; the renderer draws its model.
class Window {
public:
    Window(Host& host, const WindowDef& def);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowDef& def() const { return *def_; }
    QString name() const { return QString::fromUtf8(def_->name); }
    Host& host() const { return *host_; }

    bool isOpen() const { return model_.has_value(); }
    WindowModel& model();
    const WindowModel& model() const;

    // Called by the host. create() makes the elements afresh from the layout
    // table; destroy() drops them.
    void create();
    void destroy();
    // The opening handler, run after create() and before the first draw.
    virtual void opened() {}
    // The action of a button, menu item or timer; a control that is hidden or
    // covered does nothing. Returns whether a handler ran.
    bool activate(QStringView element);
    // The Esc key: presses the window's Esc button, if it has one in reach.
    bool escape();
    // The window's close box. Closes the window unless a window says otherwise.
    virtual void closeBox();

    // The elements and menu items that have a handler.
    QStringList actionNames() const { return actions_.keys(); }
    // Names that a handler was bound to or asked for and the table does not
    // hold; the tests that run every handler of every window expect none.
    QStringList misspelt() const;

protected:
    template <class W> void on(const char* element, void (W::*handler)())
    {
        bind(element, [this, handler] { (static_cast<W*>(this)->*handler)(); });
    }

    // Shorthands for handlers.
    void show(QAnyStringView name) { model().show(name); }
    void hide(QAnyStringView name) { model().hide(name); }
    const QString& text(QAnyStringView name) const { return model().text(name); }
    void setText(QAnyStringView name, const QString& text) { model().setText(name, text); }
    int pickrandom(int lo, int hi);
    void closeWindow() { host().close(*this); }

private:
    void bind(const char* element, std::function<void()> action);

    Host* host_;
    const WindowDef* def_;
    std::optional<WindowModel> model_;
    QHash<QString, std::function<void()>> actions_;
    QStringList misspelt_;
};

} // namespace zuvka
