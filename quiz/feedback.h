#pragma once

#include "shell/model/mediaplayer.h"
#include "shell/model/window.h"

namespace zuvka {

extern const WindowDef atariDef;
extern const WindowDef hazureDef;

// A borderless window that signals an answer for a moment, with its sound
// when the quiz's sound box is checked, and closes itself on its timer.
class Feedback : public Window {
public:
    Feedback(Host& host, const WindowDef& def, Window& quiz, const char* soundFile);

    void opened() override;

protected:
    Window& quiz() { return *quiz_; }

private:
    Window* quiz_;
    QString soundFile_;
};

// A right answer: 1200 ms, and the quiz's start button comes back as it closes.
class Atari final : public Feedback {
public:
    Atari(Host& host, Window& quiz);

private:
    void timer1Tick();
};

// A wrong answer: 700 ms.
class Hazure final : public Feedback {
public:
    Hazure(Host& host, Window& quiz);

private:
    void timer1Tick();
};

} // namespace zuvka
