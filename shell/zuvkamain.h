#pragma once

#include "shell/model/window.h"

namespace zuvka {

const WindowDef& zuvkamainDef();

// The main window: the reference table, the practice and quiz buttons, the
// menus and the status bar. Closing it ends the program.
class Zuvkamain final : public Window {
public:
    Zuvkamain(Host& host, Window& splash, Window& practice, Window& quiz, Window& about);

    void opened() override;
    void closeBox() override;

    const QString& helpFile() const { return helpFile_; }

private:
    void command8Click() { host().openModal(*practice_, this); }
    void command1Click() { host().openModal(*quiz_, this); }
    void endmeClick();
    void helpmeClick() { host().openHelp(helpFile_, *this); }
    void vermeClick() { host().openModal(*about_, this); }

    Window* splash_;
    Window* practice_;
    Window* quiz_;
    Window* about_;
    QString helpFile_;
};

} // namespace zuvka
