/*
 * Runs a quiz in which hints uncover cards until the learner names the gas. The start button
 * covers the cards, draws a gas and fills in its row; each hint removes one card's cover and
 * offers the next hint, and an answer button compares its caption with the hidden answer. A right
 * answer covers everything for a new round, while a wrong one removes that button. The state of a
 * round lives in which elements are visible, so the table's stacking order is part of the logic.
 */
#include "quiz/mondai2.h"

#include "gasdata/gases.h"
#include "shell/common/styles.h"
#include "shell/model/rows.h"

namespace zuvka {
namespace {

constexpr Style checkBoxStyle = plainStyle.withBack(lavender);
constexpr Style panelCover = plainStyle.withBack(lavender);
// Only the fill is set, with no colour of its own, so the card follows the system's.
constexpr Style cardFace = [] {
    Style s;
    s.filled = true; // with the system's window colour
    return s;
}();
constexpr Style heading = plainStyle.withBack(0xFFFFFF).withPoints(12).withReadOnly();
constexpr Style value = heading.withMultiLine();
constexpr Style answerLine = heading.withFore(0xFF0000);
constexpr Style answerHeading = answerLine.withAlign(Align::Right);
constexpr Style hintBanner = banner.withReadOnly();
constexpr Style prompt = plainStyle.withBack(lavender)
                             .withFore(0x008000)
                             .withPoints(11.25)
                             .withBold()
                             .withAlign(Align::Center)
                             .withReadOnly();

// The start and hint buttons share one place in the middle.
constexpr ElementDef middleButton(const char* name, const char* caption, int tab)
{
    // Start stands above the large cover in the table and the hint buttons below it, so before a
    // round only the start button can be seen here.
    return button(name, 5040, 2820, 1575, 375, caption, tab);
}
constexpr ElementDef gasAnswer(const char* name, int left, const char* caption, int tab)
{
    return button(name, left, 5880, 1455, 375, caption, tab);
}
constexpr ElementDef hintBannerBox(const char* name, const char* text, int tab)
{
    // The four banners share one place, and hint() leaves just one of them visible.
    return textBox(name, 240, 5400, 11175, 300, hintBanner, tab).withText(text);
}
constexpr ElementDef panel(const char* name, int left, int top, int tab, const char* role)
{
    // Has to stay equal to the size in card(), or the card's edge or text would show around its
    // cover.
    return textBox(name, left, top, 2535, 1815, panelCover, tab, role);
}
constexpr ElementDef hintValue(const char* name, int left, int top, int tab, const char* role)
{
    // Texts sit 120 inside their card on both sides: 2535 - 2 * 120 = 2295. The heading starts 120
    // below the card's top and the value 480 below, as 1080 and 1440 are for a card at 960.
    return textBox(name, left, top, 2295, 855, value, tab, role);
}
constexpr ElementDef hintHeading(const char* name, int left, int top, int tab, const char* role)
{
    return textBox(name, left, top, 2295, 255, heading, tab, role);
}
constexpr ElementDef card(const char* name, int left, int top)
{
    return roundedRectangle(name, left, top, 2535, 1815, cardFace);
}

// Stacking order, top first. Each panel cover has exactly its card's
// rectangle.
// Kept by hand: the formatter misaligns rows that hold wide characters.
// clang-format off
constexpr ElementDef elements[] = {
    checkBox("Check1", 2160, 6480, 1575, 375, checkBoxStyle, "サウンドあり", 41).checked(),
    textBox("Text10", 120, 5400, 11415, 855, blank, 33, "空白"),
    textBox("Text20", 240, 5760, 11295, 495, prompt, 35, "次のヒントを見てみよう")
        .withText("次のヒントを見てみよう。").hidden().pointingTo("Command11"),
    hintBannerBox("Text24", "「第１ヒント」　　これでわかれば天才！", 39),
    hintBannerBox("Text23", "「第２ヒント」　　さあ、わかるかな？", 38),
    hintBannerBox("Text22", "「第３ヒント」　　そろそろあてよう！", 37),
    hintBannerBox("Text21", "「第４ヒント」　　これで最後！", 36),
    middleButton("Command10", "スタート", 0),
    textBox("Text19", 2400, 120, 8295, 300, blank, 34, "空白"),
    textBox("cover", 120, 480, 11415, 4695, blank, 12).withText("下のボタンを押して始めましょう。"),
    middleButton("Command11", "第１ヒント", 2),
    middleButton("Command12", "第２ヒント", 3),
    middleButton("Command13", "第３ヒント", 4),
    middleButton("Command14", "第４ヒント", 5),
    gasAnswer("Command1", 600, gas::oxygen, 6),
    gasAnswer("Command6", 9600, gas::chlorine, 11),
    gasAnswer("Command5", 7800, gas::nitrogen, 10),
    gasAnswer("Command4", 6000, gas::ammonia, 9),
    gasAnswer("Command3", 4200, gas::carbonDioxide, 8),
    gasAnswer("Command2", 2400, gas::hydrogen, 7),
    panel("Text12", 3120, 960, 17, "ヒント2のカード"),
    panel("Text13", 8880, 1080, 16, "ヒント3のカード"),
    panel("Text14", 240, 3240, 15, "ヒント4のカード"),
    panel("Text16", 8880, 3240, 13, "ヒント6のカード"),
    panel("Text15", 6000, 3240, 14, "ヒント5のカード"),
    panel("Text11", 240, 960, 18, "ヒント1のカード"),
    textBox("Text1", 4800, 120, 5895, 255, answerLine, 32, "答え"),
    textBox("Textd1", 2400, 120, 2295, 255, answerHeading, 25, "答えの見出し"),
    button("Command19", 360, 6480, 1455, 375, "戻る", 1, escapeKey),
    hintValue("Text2", 360, 1440, 26, "ヒント1"),
    hintValue("Text3", 3240, 1440, 27, "ヒント2"),
    hintValue("Text4", 9000, 1560, 28, "ヒント3"),
    hintValue("Text5", 360, 3720, 29, "ヒント4"),
    hintValue("Text6", 6120, 3720, 31, "ヒント5"),
    hintValue("Text7", 9000, 3720, 30, "ヒント6"),
    hintHeading("Textd2", 360, 1080, 24, "ヒント1の見出し"),
    hintHeading("Textd3", 3240, 1080, 23, "ヒント2の見出し"),
    hintHeading("Textd4", 9000, 1200, 22, "ヒント3の見出し"),
    hintHeading("Textd5", 360, 3360, 21, "ヒント4の見出し"),
    hintHeading("Textd7", 9000, 3360, 19, "ヒント6の見出し"),
    hintHeading("Textd6", 6120, 3360, 20, "ヒント5の見出し"),
    textBox("Text25", 240, 480, 11175, 330, banner, 40)
        .withText("４つのヒントから、気体の名前を当てよう。"),
    card("Shape8", 8880, 3240),
    card("Shape7", 6000, 3240),
    card("Shape1", 240, 3240),
    card("Shape6", 8880, 1080),
    card("Shape5", 3120, 960),
    card("Shape2", 240, 960),
};
// clang-format on

const char* const hintButtons[] = {"Command11", "Command12", "Command13", "Command14"};
// In hint order, so the names run backwards: the first hint's banner is Text24 and the fourth's
// Text21.
const char* const hintBanners[] = {"Text24", "Text23", "Text22", "Text21"};
// The hint panels, one for each of columns 2 to 7, and which of them each
// hint may uncover.
constexpr int panels = 6;
// Row n - 1 gives the lowest and highest panel for hint n. The first hint uncovers panel 2 or 3,
// the second 4 or 5, the third 6 and the fourth 1. The ranges do not overlap, so no hint can draw
// a panel that is already open, and four of the six are open at the end.
constexpr int hintPanels[4][2] = {{2, 3}, {4, 5}, {6, 6}, {1, 1}};

QString answerButton(int i)
{
    // The table holds Command1 to Command6, so the loops up to gasCount need it to be no more than
    // 6.
    return QStringLiteral("Command%1").arg(i);
}

QString panelCoverOf(int panel)
{
    // Panel 1 gives Text11, which hides column 2 (Text2 and its heading); panel 6 gives Text16,
    // over column 7.
    return QStringLiteral("Text1%1").arg(panel);
}

} // namespace

const WindowDef mondai2Def{
    .name = "mondai2",
    .caption = "４ヒントクイズ",
    .kind = WindowKind::FixedDialog,
    .width = 11730,
    .height = 7185,
    .back = lavender,
    .inTaskbar = false,
    .placement = Placement::CentreOwner,
    .elements = elements,
};

// The answer windows are members and receive this quiz by reference, so they live exactly as long
// as it does. The 7 matches Text1 to Text7 and their headings.
Mondai2::Mondai2(Host& host)
    : GasWindow(host, mondai2Def, 7), atari_(host, *this), hazure_(host, *this)
{
    on("Command10", &Mondai2::command10Click);
    on("Command11", &Mondai2::command11Click);
    on("Command12", &Mondai2::command12Click);
    on("Command13", &Mondai2::command13Click);
    on("Command14", &Mondai2::command14Click);
    on("Command1", &Mondai2::command1Click);
    on("Command2", &Mondai2::command2Click);
    on("Command3", &Mondai2::command3Click);
    on("Command4", &Mondai2::command4Click);
    on("Command5", &Mondai2::command5Click);
    on("Command6", &Mondai2::command6Click);
    on("Command19", &Mondai2::command19Click);
}

void Mondai2::opened()
{
    for (int i = 1; i <= gasCount; ++i)
        hide(answerButton(i));
    // The first hint button is made visible now but stays out of sight beneath the start button
    // and the large cover.
    show("Command11");
    hide("Command12");
    hide("Command13");
    hide("Command14");
    hide("Text20");
    for (const char* b : hintBanners)
        hide(b);

    // The buttons and banners are already set, so a failed read still leaves the window in its
    // starting state.
    if (!readHeadings())
        return;
    row_ = 1;
    getdata2();
    // The first answer can come within a second; its sound must not wait
    // for the sound device to start.
    if (model().checked("Check1"))
        host().sound().prepare();
}

void Mondai2::command10Click()
{
    hide("cover");
    // Covers go back before the new row is filled in, so the last round's open panels do not give
    // the next gas away.
    for (int p = 1; p <= panels; ++p)
        show(panelCoverOf(p));
    for (int i = 1; i <= gasCount; ++i)
        show(answerButton(i));
    // Lies over the banners and the whole answer row, down to 5400 + 855 = 6255, so no answer can
    // be given before the first hint.
    show("Text10");
    for (const char* b : hintBanners)
        hide(b);

    // Returning here keeps the start button visible, so the learner can press it again.
    if (!refillGasRows())
        return;
    row_ = qint16(gasRow(pickrandom(1, gasCount)));
    getdata1();

    hide("Command10");
    // A later hint button may be left visible from the last round. If that round ended after the
    // second hint, Command13 still is; it lies beneath Command11 and then Command12, which stand
    // before it in the table, until its turn comes.
    show("Command11");
}

// Takes 1 to 4. The arrays count from 0, so number - 1 is this hint's entry and number is the next
// one's; the fourth hint has no next button.
void Mondai2::hint(int number)
{
    const auto [lo, hi] = hintPanels[number - 1];
    const int panel = pickrandom(lo, hi);
    hide("cover");
    hide(panelCoverOf(panel));
    if (number == 1)
        hide("Text10");
    hide(hintButtons[number - 1]);
    if (number < 4)
        show(hintButtons[number]);
    // The prompt lies over the answer row, so removing it gives the learner another guess.
    hide("Text20");
    for (int i = 0; i < 4; ++i)
        model().setVisible(hintBanners[i], i == number - 1);
}

void Mondai2::answer(int button)
{
    const QString pressed = answerButton(button);
    // Compares text exactly: the name filled into Text1 must be the same string as the button's
    // caption.
    if (text("Text1") == model().element(pressed).text) {
        host().openModal(atari_, this); // shows Command10 again as it closes
        // The quiz may have been closed while the modal window was up; its elements are then left
        // alone.
        if (!isOpen())
            return;
        show("Text10");
        // Hides the panels and hint buttons, but not the start button, which is stacked above it.
        show("cover");
    } else {
        host().openModal(hazure_, this);
        if (!isOpen())
            return;
        // After a wrong answer the prompt blocks the answer row until the next hint is taken. Once
        // the fourth hint's banner, Text21, is showing there is no next hint, so the row stays
        // open for further guesses.
        model().setVisible("Text20", !model().visible("Text21"));
        // A wrong gas is out for the rest of the round; the start button brings it back.
        hide(pressed);
    }
}

void Mondai2::command19Click()
{
    // An answer's sound may still be playing after its own window has closed, so it is stopped
    // before the quiz goes.
    host().sound().stop();
    closeWindow();
}

} // namespace zuvka
