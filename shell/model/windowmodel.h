#pragma once

#include "shell/model/layout.h"

#include <QAnyStringView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace zuvka {

// One element's state while its window is open.
struct Element {
    const ElementDef* def;
    QString name;
    QString text;
    bool visible;
    bool checked;
};

// The elements of one open window, created from its layout table, and every
// rule of what the learner sees and reaches: what is shown, what takes input,
// the tab order and where the focus goes after a change. Handlers change
// visibility and texts; the learner changes texts, checked states and the
// focus. The renderer only draws what this says.
//
// A name that is not in the table is a programming error that must not reach
// the event loop: it reads as a hidden, empty element, changes nothing, and is
// listed in misspelt() for the tests that run every handler.
class WindowModel {
public:
    explicit WindowModel(const WindowDef& def);

    const WindowDef& def() const { return *def_; }
    const std::vector<Element>& elements() const { return elements_; }

    bool has(QAnyStringView name) const;
    const Element& element(QAnyStringView name) const;
    // Names asked for that the table does not hold, each once.
    const QStringList& misspelt() const { return misspelt_; }

    void show(QAnyStringView name) { setVisible(name, true); }
    void hide(QAnyStringView name) { setVisible(name, false); }
    void setVisible(QAnyStringView name, bool visible);
    bool visible(QAnyStringView name) const { return element(name).visible; }

    const QString& text(QAnyStringView name) const { return element(name).text; }
    void setText(QAnyStringView name, const QString& text);
    bool checked(QAnyStringView name) const { return element(name).checked; }
    void setChecked(QAnyStringView name, bool checked);

    // A control is covered when a visible control above it in the same
    // container holds its whole rectangle. Only controls are ever covered.
    bool covered(QAnyStringView name) const;
    // On screen: visible, not covered, and its frame (if any) shown.
    bool shown(QAnyStringView name) const;
    bool shownAt(std::size_t index) const;
    // Shown, and a control that takes input.
    bool reachable(QAnyStringView name) const;

    // The reachable elements with a tab position, lowest first.
    std::vector<QString> tabChain() const;
    // Where the focus goes as the window opens: the first of the tab chain.
    QString firstFocus() const;
    // Tab (forward) or Shift+Tab from `from` along the tab chain, round at
    // its ends; from a control that is no stop, its neighbouring positions.
    QString nextTabStop(QAnyStringView from, bool forward) const;

    // The focused element as the view last reported it; taking the focus
    // remembers what was in reach then, so that focusAfterChange() can tell
    // what has come into reach since.
    const QString& focus() const { return focus_; }
    void setFocus(const QString& name);
    // Where the focus belongs now: the focused element while it is in reach;
    // when it has left reach, the learner's next step: a stop at the same
    // place (the next hint button takes over from the last), else a button
    // that has come into reach (the start button coming back), else the
    // control a prompt that has come up points to, else, for a button, the
    // nearest button along the tab chain, the next one or else the one
    // before (a row of answers stays a row of answers), else the next tab
    // stop after it, round the end of the chain; none when nothing is in
    // reach.
    QString focusAfterChange() const;

    // The visible button pressed by the Esc key, or empty.
    QString escapeButton() const;

    // Bumped at every change, so a view can tell whether it must sync.
    quint64 revision() const { return revision_; }

private:
    int indexOf(QAnyStringView name) const;
    Element* find(QAnyStringView name);
    bool coveredAt(int index) const;
    bool reachableAt(int index) const;
    std::vector<int> stops() const;
    QString stopAtPlaceOf(const ElementDef& def) const;
    QString nearestButton(const std::vector<int>& chain, int tab) const;

    const WindowDef* def_;
    std::vector<Element> elements_;
    QHash<QString, int> index_;
    quint64 revision_ = 0;
    QString focus_;
    std::vector<bool> reachWhenFocused_;
    mutable QStringList misspelt_;
};

} // namespace zuvka
