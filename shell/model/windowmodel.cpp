/*
 * Holds the state of a window's elements while it is open and works out which of them are shown,
 * usable and next in line for the focus. Elements stay in table order, topmost first, and index_
 * maps names to places in that order. Covering, reach and tab order are not stored but computed at
 * each question, so they follow every change of visibility. The setters raise revision_ only when
 * a value really changes. setFocus() records what was in reach, and focusAfterChange() compares
 * with that record once the focused control has gone.
 */
#include "shell/model/windowmodel.h"

#include <algorithm>

namespace zuvka {
namespace {

bool sameContainer(const ElementDef& a, const ElementDef& b)
{
    return a.in(b.parent);
}

// What a misspelt name reads as: hidden, empty, out of reach.
constexpr ElementDef noDef{"", Kind::Timer};
const Element noElement{&noDef, {}, {}, false, false};

} // namespace

WindowModel::WindowModel(const WindowDef& def) : def_(&def)
{
    elements_.reserve(def.elements.size());
    for (const ElementDef& e : def.elements) {
        elements_.push_back({&e, QString::fromUtf8(e.name), QString::fromUtf8(e.text),
                             !(e.flags & startsHidden), bool(e.flags & startsChecked)});
        // The key is the place just filled, size minus one; a name used twice would lead to its
        // later row.
        index_.insert(elements_.back().name, int(elements_.size()) - 1);
    }
}

// An unknown name gives -1 and is noted once, so a misspelling in a handler changes nothing but
// can be read from misspelt().
int WindowModel::indexOf(QAnyStringView name) const
{
    const int i = index_.value(name.toString(), -1);
    if (i < 0 && !misspelt_.contains(name.toString()))
        misspelt_ << name.toString();
    return i;
}

bool WindowModel::has(QAnyStringView name) const
{
    // Looks in index_ directly, because Window::activate() also asks about menu items, which must
    // not be noted as misspelt.
    return index_.contains(name.toString());
}

const Element& WindowModel::element(QAnyStringView name) const
{
    const int i = indexOf(name);
    return i < 0 ? noElement : elements_[std::size_t(i)];
}

Element* WindowModel::find(QAnyStringView name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &elements_[std::size_t(i)];
}

void WindowModel::setVisible(QAnyStringView name, bool visible)
{
    Element* e = find(name);
    if (e && e->visible != visible) {
        e->visible = visible;
        ++revision_;
    }
}

void WindowModel::setText(QAnyStringView name, const QString& text)
{
    Element* e = find(name);
    if (e && e->text != text) {
        e->text = text;
        ++revision_;
    }
}

void WindowModel::setChecked(QAnyStringView name, bool checked)
{
    Element* e = find(name);
    if (e && e->checked != checked) {
        e->checked = checked;
        ++revision_;
    }
}

// Only a visible control higher in the stack, in the same container, can cover another, and only
// if its rectangle holds the whole of it. Equal rectangles count: a box of 1200 by 495 hides a
// button of that size at the same place, but not one 1215 wide, which stays usable.
bool WindowModel::coveredAt(int index) const
{
    const ElementDef& me = *elements_[std::size_t(index)].def;
    if (!isControl(me.kind))
        return false;
    const QRect mine = me.rect();
    for (int i = 0; i < index; ++i) { // only what lies above
        const Element& other = elements_[std::size_t(i)];
        if (other.visible && isControl(other.def->kind) && sameContainer(*other.def, me) &&
            other.def->rect().contains(mine))
            return true;
    }
    return false;
}

bool WindowModel::shownAt(std::size_t index) const
{
    const Element& e = elements_[index];
    if (!e.visible || coveredAt(int(index)))
        return false;
    // What a hidden or covered frame holds is not shown either.
    if (e.def->parent) {
        // A frame is itself judged by shownAt(), so hiding an outer frame hides all that is nested
        // in it. A parent that is not in the table counts as not shown.
        const int frame = index_.value(QString::fromUtf8(e.def->parent), -1);
        return frame >= 0 && shownAt(std::size_t(frame));
    }
    return true;
}

bool WindowModel::reachableAt(int index) const
{
    return takesInput(elements_[std::size_t(index)].def->kind) && shownAt(std::size_t(index));
}

bool WindowModel::covered(QAnyStringView name) const
{
    const int i = indexOf(name);
    return i >= 0 && coveredAt(i);
}

bool WindowModel::shown(QAnyStringView name) const
{
    const int i = indexOf(name);
    return i >= 0 && shownAt(std::size_t(i));
}

bool WindowModel::reachable(QAnyStringView name) const
{
    const int i = indexOf(name);
    return i >= 0 && reachableAt(i);
}

std::vector<int> WindowModel::stops() const
{
    std::vector<int> stops;
    for (int i = 0; i < int(elements_.size()); ++i) {
        if (elements_[std::size_t(i)].def->tab >= 0 && reachableAt(i))
            stops.push_back(i);
    }
    // The sort is stable, so stops with equal tab positions keep their stacking order.
    std::ranges::stable_sort(stops, {},
                             [this](int i) { return elements_[std::size_t(i)].def->tab; });
    return stops;
}

std::vector<QString> WindowModel::tabChain() const
{
    std::vector<QString> chain;
    for (int i : stops())
        chain.push_back(elements_[std::size_t(i)].name);
    return chain;
}

QString WindowModel::firstFocus() const
{
    const auto chain = stops();
    return chain.empty() ? QString() : elements_[std::size_t(chain.front())].name;
}

QString WindowModel::nextTabStop(QAnyStringView from, bool forward) const
{
    const auto chain = stops();
    if (chain.empty())
        return {};
    const auto nameAt = [this, &chain](std::size_t i) {
        return elements_[std::size_t(chain[i])].name;
    };
    const int current = from.isEmpty() ? -1 : indexOf(from);
    const auto at = std::ranges::find(chain, current);
    const std::size_t n = chain.size();
    if (at != chain.end()) {
        const auto i = std::size_t(at - chain.begin());
        // Adding n - 1 steps back without going below zero: with four stops, back from place 0 is
        // (0 + 3) % 4 = 3, the last.
        return nameAt((i + (forward ? 1 : n - 1)) % n);
    }
    // From a control that is no stop: the neighbouring tab positions.
    const int tab = current < 0 ? -1 : elements_[std::size_t(current)].def->tab;
    // With no starting control tab is -1, below every stop: forward then gives the first stop, and
    // backward finds none lower and gives the last.
    if (forward) {
        for (std::size_t i = 0; i < n; ++i) {
            if (elements_[std::size_t(chain[i])].def->tab > tab)
                return nameAt(i);
        }
        return nameAt(0);
    }
    for (std::size_t i = n; i-- > 0;) {
        if (elements_[std::size_t(chain[i])].def->tab < tab)
            return nameAt(i);
    }
    return nameAt(n - 1);
}

void WindowModel::setFocus(const QString& name)
{
    // Setting the same focus again keeps the old record, so controls uncovered since the focus
    // arrived still count as new in focusAfterChange().
    if (name == focus_)
        return;
    focus_ = name;
    reachWhenFocused_.assign(elements_.size(), false);
    for (int i = 0; i < int(elements_.size()); ++i)
        reachWhenFocused_[std::size_t(i)] = reachableAt(i);
}

// Finds the stop with exactly this rectangle in the same container, such as a button that has
// taken another's place.
QString WindowModel::stopAtPlaceOf(const ElementDef& def) const
{
    for (int i : stops()) {
        const ElementDef& d = *elements_[std::size_t(i)].def;
        if (d.rect() == def.rect() && sameContainer(d, def))
            return elements_[std::size_t(i)].name;
    }
    return {};
}

// Tries in turn: the focused control itself, a stop at its place, a button newly in reach, the
// place a new prompt points to, the nearest button if a button was lost, the next tab position,
// the first stop. It only names the target; focus_ and the record stay as they are until
// setFocus().
QString WindowModel::focusAfterChange() const
{
    if (focus_.isEmpty())
        return {};
    const int lost = index_.value(focus_, -1);
    if (lost < 0)
        return {};
    if (reachableAt(lost))
        return focus_;
    const ElementDef& lostDef = *elements_[std::size_t(lost)].def;
    if (QString same = stopAtPlaceOf(lostDef); !same.isEmpty())
        return same;

    const auto chain = stops();
    const auto cameIntoReach = [this](int i) {
        return std::size_t(i) < reachWhenFocused_.size() && !reachWhenFocused_[std::size_t(i)];
    };
    for (int i : chain) {
        if (elements_[std::size_t(i)].def->kind == Kind::Button && cameIntoReach(i))
            return elements_[std::size_t(i)].name;
    }
    for (int i = 0; i < int(elements_.size()); ++i) {
        const ElementDef& d = *elements_[std::size_t(i)].def;
        if (!d.pointsTo || !shownAt(std::size_t(i)) || !cameIntoReach(i))
            continue;
        const int target = index_.value(QString::fromUtf8(d.pointsTo), -1);
        if (target < 0)
            continue;
        // The target may lie under another control of the same size; going by place then finds the
        // one on top.
        if (QString there = stopAtPlaceOf(*elements_[std::size_t(target)].def); !there.isEmpty())
            return there;
    }
    if (lostDef.kind == Kind::Button) {
        if (QString near = nearestButton(chain, lostDef.tab); !near.isEmpty())
            return near;
    }
    for (int i : chain) {
        if (elements_[std::size_t(i)].def->tab > lostDef.tab)
            return elements_[std::size_t(i)].name;
    }
    // No later tab position is left, so the search wraps to the first stop; an empty name means
    // that nothing can take the focus.
    return chain.empty() ? QString() : elements_[std::size_t(chain.front())].name;
}

// Prefers the next higher tab position and falls back to the closest lower one: from tab 5,
// buttons at 2, 3 and 7 give 7, and buttons at 2 and 3 give 3.
QString WindowModel::nearestButton(const std::vector<int>& chain, int tab) const
{
    const auto isButton = [this](int i) {
        return elements_[std::size_t(i)].def->kind == Kind::Button;
    };
    for (int i : chain) {
        if (isButton(i) && elements_[std::size_t(i)].def->tab > tab)
            return elements_[std::size_t(i)].name;
    }
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
        if (isButton(*i) && elements_[std::size_t(*i)].def->tab < tab)
            return elements_[std::size_t(*i)].name;
    }
    return {};
}

QString WindowModel::escapeButton() const
{
    // If several buttons carry the flag, the topmost one in reach answers, so a hidden or covered
    // one passes Esc on to the next.
    for (int i = 0; i < int(elements_.size()); ++i) {
        const Element& e = elements_[std::size_t(i)];
        if ((e.def->flags & escapeKey) && reachableAt(i))
            return e.name;
    }
    return {};
}

} // namespace zuvka
