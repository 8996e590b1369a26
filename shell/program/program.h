#pragma once

#include "practice/mondai1.h"
#include "quiz/mondai2.h"
#include "shell/opening.h"
#include "shell/ver.h"
#include "shell/zuvkamain.h"

#include <vector>

namespace zuvka {

// Every window of one program run. The window objects, with the practice's
// and the quiz's record tables, live until the program ends; each window's
// elements live only while it is open. Start by opening splash() modelessly.
// The members are built in the order they are declared, whatever the
// constructor's list says: a window may be handed one built after it (the
// splash is handed the main window) but must not use it while being built.
class Program {
public:
    explicit Program(Host& host);

    // Every window, those an opener owns too (the quiz's feedback windows),
    // each before the window that opens it: closing them in this order never
    // leaves one open over a closed one. The tests and the screenshot tool
    // take every window from here.
    std::vector<Window*> windows();

    Opening& splash() { return splash_; }
    Zuvkamain& mainWindow() { return main_; }
    Mondai1& practice() { return practice_; }
    Mondai2& quiz() { return quiz_; }
    Ver& about() { return about_; }

private:
    Mondai1 practice_;
    Mondai2 quiz_;
    Ver about_;
    Opening splash_;
    Zuvkamain main_;
};

} // namespace zuvka
