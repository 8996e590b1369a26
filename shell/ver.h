#pragma once

#include "shell/model/window.h"

namespace zuvka {

extern const WindowDef verDef;

// The About window. OK and the close box close it; Esc does nothing.
class Ver final : public Window {
public:
    explicit Ver(Host& host);

private:
    void command1Click() { closeWindow(); }
};

} // namespace zuvka
