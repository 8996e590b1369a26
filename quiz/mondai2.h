#pragma once

#include "quiz/feedback.h"
#include "shell/common/gaswindow.h"

namespace zuvka {

extern const WindowDef mondai2Def;

// The four-hint quiz: a gas is drawn at random, its properties lie face down
// on six panels, four hint buttons uncover them in a fixed progression and
// six answer buttons name the gas.
class Mondai2 final : public GasWindow {
public:
    explicit Mondai2(Host& host);

    void opened() override;

    // The feedback windows, opened modally by the answer buttons.
    Atari& atari() { return atari_; }
    Hazure& hazure() { return hazure_; }

private:
    void command10Click(); // start
    void hint(int number); // the four hint buttons
    void command11Click() { hint(1); }
    void command12Click() { hint(2); }
    void command13Click() { hint(3); }
    void command14Click() { hint(4); }
    void answer(int button); // the six answer buttons
    void command1Click() { answer(1); }
    void command2Click() { answer(2); }
    void command3Click() { answer(3); }
    void command4Click() { answer(4); }
    void command5Click() { answer(5); }
    void command6Click() { answer(6); }
    void command19Click(); // back

    Atari atari_;
    Hazure hazure_;
};

} // namespace zuvka
