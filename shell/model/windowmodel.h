#pragma once

#include "layout.h"

#include <QAnyStringView>
#include <QHash>
#include <QString>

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

// The elements of one open window, created from its layout table. Handlers
// change visibility and texts; the learner changes texts and checked states.
class WindowModel {
public:
    explicit WindowModel(const WindowDef& def);

    const WindowDef& def() const { return *def_; }
    const std::vector<Element>& elements() const { return elements_; }

    bool has(QAnyStringView name) const;
    const Element& element(QAnyStringView name) const;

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
    // Visible, not covered, and a control that can take input.
    bool reachable(QAnyStringView name) const;
    // The reachable elements with a tab position, lowest first.
    std::vector<QString> tabChain() const;
    // Where the focus goes as the window opens: the first of the tab chain.
    QString firstFocus() const;
    // Where the focus goes when `from` can no longer hold it: a reachable
    // stop at the same place (the next hint button takes over from the last),
    // else the next stop of the tab chain after it, else none.
    QString focusSuccessor(QAnyStringView from) const;
    // The visible button pressed by the Esc key, or empty.
    QString escapeButton() const;

    // Bumped at every change, so a view can tell whether it must sync.
    quint64 revision() const { return revision_; }

private:
    int indexOf(QAnyStringView name) const;
    bool coveredAt(int index) const;
    bool reachableAt(int index) const;

    const WindowDef* def_;
    std::vector<Element> elements_;
    QHash<QString, int> index_;
    quint64 revision_ = 0;
};

} // namespace zuvka
