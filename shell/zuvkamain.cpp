#include "zuvkamain.h"

#include "reftable.h"

#include <vector>

namespace zuvka {
namespace {

constexpr Style frame = plainStyle.withBack(0xC0C0FF);

constexpr ElementDef controls[] = {
    {"Frame1", Kind::Frame, 120, 240, 11415, 5175, &frame, "ソルメナ"},
    {"Command8", Kind::Button, 360, 5760, 1335, 375, &plainStyle, "暗記練習", 0},
    {"Command1", Kind::Button, 2040, 5760, 1335, 375, &plainStyle, "４ヒントクイズ", 1},
    // Keeps to the bottom edge at full width when the window is resized.
    {"StatusBar1", Kind::StatusBar, 0, 6855 - 375, 11700, 375},
};

constexpr MenuDef menus[] = {
    {"faileme", "ﾌｧｲﾙ(&F)"},        {"endme", "終了(&X)", "faileme"},     {"help", "ﾍﾙﾌﾟ(&H)"},
    {"helpme", "ﾍﾙﾌﾟ(&H)", "help"}, {"verme", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "help"},
};

} // namespace

const WindowDef& zuvkamainDef()
{
    // The frame's contents follow the window's own controls; their stacking
    // only counts within the frame.
    static const std::vector<ElementDef> elements = [] {
        std::vector<ElementDef> all(std::begin(controls), std::end(controls));
        const auto table = referenceTable();
        all.insert(all.end(), table.begin(), table.end());
        return all;
    }();
    static const WindowDef def{"zuvkamain", "ソルメナ", WindowKind::Sizeable,    11700,    6855,
                               0xC0C0FF,    true,       Placement::CentreScreen, elements, menus};
    return def;
}

Zuvkamain::Zuvkamain(Host& host, Window& splash, Window& practice, Window& quiz, Window& about)
    : Window(host, zuvkamainDef()), splash_(&splash), practice_(&practice), quiz_(&quiz),
      about_(&about)
{
    on("Command8", &Zuvkamain::command8Click);
    on("Command1", &Zuvkamain::command1Click);
    on("endme", &Zuvkamain::endmeClick);
    on("helpme", &Zuvkamain::helpmeClick);
    on("verme", &Zuvkamain::vermeClick);
}

void Zuvkamain::opened()
{
    host().close(*splash_); // its timer goes with it, so it fires only once
    if (host().anotherCopyRunning()) {
        host().messageBox(QStringLiteral("すでに実行されています"), mbOk,
                          QString::fromLatin1(appTitle));
        host().endProgram();
        return;
    }
    helpFile_ = QStringLiteral("zuvka.chm");
}

void Zuvkamain::closeBox()
{
    host().endProgram(); // without asking
}

void Zuvkamain::endmeClick()
{
    const int answer = host().messageBox(QStringLiteral("終了しますか？\r"), mbYesNoQuestion,
                                         QStringLiteral("終了"));
    if (answer == idYes)
        host().endProgram();
}

} // namespace zuvka
