/*
 * Joins the window's own controls and the gas table into one definition, and runs the window built
 * from it. Its buttons and menu entries open the other windows modally over it; it keeps only
 * pointers to them, so they must outlive it. On opening, the splash goes first, then two startup
 * checks can each end the program.
 */
#include "shell/zuvkamain.h"

#include "shell/common/styles.h"
#include "shell/model/rows.h"
#include "shell/reftable.h"

#include <vector>

namespace zuvka {
namespace {

constexpr Style frameStyle = plainStyle.withBack(lavender);

// The status bar's top is the window height less its own, 6855 - 375 = 6480; a new height in the
// definition has to be carried here too.
constexpr ElementDef controls[] = {
    frame("Frame1", 120, 240, 11415, 5175, frameStyle, "ソルメナ"),
    button("Command8", 360, 5760, 1335, 375, "暗記練習", 0),
    button("Command1", 2040, 5760, 1335, 375, "４ヒントクイズ", 1),
    statusBar("StatusBar1", 0, 6855 - 375, 11700, 375),
};

// A third field names the parent entry: endme drops down from faileme, which has none itself.
constexpr MenuDef menus[] = {
    {"faileme", "ﾌｧｲﾙ(&F)"},        {"endme", "終了(&X)", "faileme"},     {"help", "ﾍﾙﾌﾟ(&H)"},
    {"helpme", "ﾍﾙﾌﾟ(&H)", "help"}, {"verme", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "help"},
};

} // namespace

// Both statics are built on the first call and kept, so the reference handed out stays good.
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
    static const WindowDef def{
        .name = "zuvkamain",
        .caption = "ソルメナ",
        .kind = WindowKind::Sizeable,
        .width = 11700,
        .height = 6855,
        .back = lavender,
        .inTaskbar = true,
        .placement = Placement::CentreScreen,
        .elements = elements,
        .menus = menus,
    };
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
        // Without this return the lock check would still run and could show a second message.
        return;
    }
    // An empty string means no failure; otherwise the text itself is the message shown.
    if (const QString failure = host().lockFailure(); !failure.isEmpty()) {
        host().messageBox(failure, mbOkCritical, QString::fromLatin1(appTitle));
        host().endProgram();
        return;
    }
    // Set only once both checks pass; until then helpFile() is empty.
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
