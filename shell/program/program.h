#pragma once

#include "practice/mondai1.h"
#include "quiz/mondai2.h"
#include "shell/opening.h"
#include "shell/ver.h"
#include "shell/zuvkamain.h"

namespace zuvka {

// Every window of one program run. The window objects, with the practice's
// and the quiz's record tables, live until the program ends; each window's
// elements live only while it is open. Start by opening splash() modelessly.
class Program {
public:
    explicit Program(Host& host);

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
