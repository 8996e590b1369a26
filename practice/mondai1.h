#pragma once

#include "shell/common/gaswindow.h"

#include <optional>

namespace zuvka {

extern const WindowDef mondai1Def;

// The memorisation practice: the learner picks a gas (or lets the program
// pick one), recalls each of its seven properties and uncovers the value
// behind its grey cover to check.
class Mondai1 final : public GasWindow {
public:
    explicit Mondai1(Host& host);

    void opened() override;

private:
    // A gas choice, or with no row the random one (drawn after the read):
    // every value is covered again, then the row is read afresh from the file.
    void choose(std::optional<int> fixedRow);
    void command11Click() { choose(std::nullopt); } // random gas
    void command12Click() { choose(2); }
    void command13Click() { choose(3); }
    void command14Click() { choose(4); }
    void command15Click() { choose(5); }
    void command16Click() { choose(6); }
    void command17Click() { choose(7); }
    void uncover(int item); // the "→" buttons of items 2 to 8
    void command2Click() { uncover(2); }
    void command3Click() { uncover(3); }
    void command4Click() { uncover(4); }
    void command5Click() { uncover(5); }
    void command6Click() { uncover(6); }
    void command7Click() { uncover(7); }
    void command8Click() { uncover(8); }
    void command19Click(); // back
};

} // namespace zuvka
