#include "windowmodel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zuvka {
namespace {

bool sameContainer(const ElementDef& a, const ElementDef& b)
{
    if (!a.parent || !b.parent)
        return a.parent == b.parent;
    return std::strcmp(a.parent, b.parent) == 0;
}

bool takesInput(Kind kind)
{
    return kind == Kind::Button || kind == Kind::TextBox || kind == Kind::CheckBox;
}

} // namespace

WindowModel::WindowModel(const WindowDef& def) : def_(&def)
{
    elements_.reserve(def.elements.size());
    for (const ElementDef& e : def.elements) {
        elements_.push_back({&e, QString::fromUtf8(e.name), QString::fromUtf8(e.text),
                             !(e.flags & startsHidden), bool(e.flags & startsChecked)});
        index_.insert(elements_.back().name, int(elements_.size()) - 1);
    }
}

int WindowModel::indexOf(QAnyStringView name) const
{
    return index_.value(name.toString(), -1);
}

bool WindowModel::has(QAnyStringView name) const
{
    return indexOf(name) >= 0;
}

const Element& WindowModel::element(QAnyStringView name) const
{
    const int i = indexOf(name);
    if (i < 0) // a misspelt name in a handler is a programming error
        throw std::out_of_range("no element " + name.toString().toStdString());
    return elements_[std::size_t(i)];
}

void WindowModel::setVisible(QAnyStringView name, bool visible)
{
    auto& e = const_cast<Element&>(element(name));
    if (e.visible != visible) {
        e.visible = visible;
        ++revision_;
    }
}

void WindowModel::setText(QAnyStringView name, const QString& text)
{
    auto& e = const_cast<Element&>(element(name));
    if (e.text != text) {
        e.text = text;
        ++revision_;
    }
}

void WindowModel::setChecked(QAnyStringView name, bool checked)
{
    auto& e = const_cast<Element&>(element(name));
    if (e.checked != checked) {
        e.checked = checked;
        ++revision_;
    }
}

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

bool WindowModel::reachableAt(int index) const
{
    const Element& e = elements_[std::size_t(index)];
    if (!e.visible || !takesInput(e.def->kind) || coveredAt(index))
        return false;
    // A control inside a hidden or covered frame is out of reach too.
    if (e.def->parent) {
        const int frame = indexOf(QAnyStringView(e.def->parent));
        if (frame >= 0 && (!elements_[std::size_t(frame)].visible || coveredAt(frame)))
            return false;
    }
    return true;
}

bool WindowModel::covered(QAnyStringView name) const
{
    element(name); // throws on a bad name
    return coveredAt(indexOf(name));
}

bool WindowModel::reachable(QAnyStringView name) const
{
    element(name);
    return reachableAt(indexOf(name));
}

std::vector<QString> WindowModel::tabChain() const
{
    std::vector<int> stops;
    for (int i = 0; i < int(elements_.size()); ++i) {
        if (elements_[std::size_t(i)].def->tab >= 0 && reachableAt(i))
            stops.push_back(i);
    }
    std::stable_sort(stops.begin(), stops.end(), [this](int a, int b) {
        return elements_[std::size_t(a)].def->tab < elements_[std::size_t(b)].def->tab;
    });
    std::vector<QString> chain;
    chain.reserve(stops.size());
    for (int i : stops)
        chain.push_back(elements_[std::size_t(i)].name);
    return chain;
}

QString WindowModel::firstFocus() const
{
    const auto chain = tabChain();
    return chain.empty() ? QString() : chain.front();
}

QString WindowModel::focusSuccessor(QAnyStringView from) const
{
    const Element& lost = element(from);
    const auto chain = tabChain();
    for (const QString& name : chain) {
        const ElementDef& d = *element(name).def;
        if (d.rect() == lost.def->rect() && sameContainer(d, *lost.def))
            return name;
    }
    for (const QString& name : chain) {
        if (element(name).def->tab > lost.def->tab)
            return name;
    }
    return chain.empty() ? QString() : chain.front();
}

QString WindowModel::escapeButton() const
{
    for (int i = 0; i < int(elements_.size()); ++i) {
        const Element& e = elements_[std::size_t(i)];
        if ((e.def->flags & escapeKey) && reachableAt(i))
            return e.name;
    }
    return {};
}

} // namespace zuvka
