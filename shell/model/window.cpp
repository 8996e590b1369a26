/*
 * Ties a window's layout table to its handlers. Handlers are bound by element name and outlast
 * each opening, while the element model exists only between create() and destroy(). Key presses
 * and other actions run through activate(), which checks that the window is open, the program has
 * not ended and a control is in reach.
 */
#include "shell/model/window.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace zuvka {

Window::Window(Host& host, const WindowDef& def) : host_(&host), def_(&def)
{
}

Window::~Window() = default;

WindowModel& Window::model()
{
    if (!model_)
        throw std::logic_error(std::string("window is not open: ") + def_->name);
    return *model_;
}

const WindowModel& Window::model() const
{
    return const_cast<Window*>(this)->model();
}

void Window::create()
{
    model_.emplace(*def_);
}

void Window::destroy()
{
    // The model's list of unknown names goes away with it, so its names are first merged into the
    // window's own list, each once.
    if (model_) {
        for (const QString& name : model_->misspelt()) {
            if (!misspelt_.contains(name))
                misspelt_ << name;
        }
    }
    model_.reset();
}

void Window::bind(const char* element, std::function<void()> action)
{
    const QString name = QString::fromUtf8(element);
    const auto isName = [element](const auto& def) {
        return std::string_view(def.name) == element;
    };
    if (std::ranges::none_of(def_->elements, isName) && std::ranges::none_of(def_->menus, isName))
        misspelt_ << name;
    // QHash::emplace replaces the value of a key already present, so the last handler bound to a
    // name wins.
    actions_.emplace(name, std::move(action));
}

QStringList Window::misspelt() const
{
    QStringList all = misspelt_;
    if (model_) {
        for (const QString& name : model_->misspelt()) {
            if (!all.contains(name))
                all << name;
        }
    }
    return all;
}

bool Window::activate(QStringView element)
{
    if (!isOpen() || host().ended())
        return false;
    const auto action = actions_.constFind(element.toString());
    if (action == actions_.constEnd())
        return false;
    // Menus and timers are not elements of the model; controls must be in reach.
    if (model_->has(element) && isControl(model_->element(element).def->kind) &&
        !model_->reachable(element))
        return false;
    (*action)();
    // The handler may close the window and so drop the model; nothing after this call may use
    // model_.
    return true;
}

bool Window::escape()
{
    if (!isOpen())
        return false;
    const QString button = model_->escapeButton();
    return !button.isEmpty() && activate(button);
}

void Window::closeBox()
{
    if (isOpen())
        host().close(*this);
}

int Window::pickrandom(int lo, int hi)
{
    return zuvka::pickrandom(lo, hi, host().clock(), host().random());
}

} // namespace zuvka
