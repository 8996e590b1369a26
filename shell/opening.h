#pragma once

#include "shell/model/window.h"

namespace zuvka {

extern const WindowDef openingDef;

// The splash: shown first, it hands over to the main window after 500 ms.
class Opening final : public Window {
public:
    Opening(Host& host, Window& mainWindow);

private:
    void timer1Tick();

    Window* main_;
};

} // namespace zuvka
