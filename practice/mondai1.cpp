/*
 * Builds a practice window from a table of named elements and runs it by showing and hiding boxes
 * stacked over one another. A gas button leads to choose(), which removes the opening cover, puts
 * the grey covers back, reads the gas rows and fills in the chosen one; an arrow leads to
 * uncover(), which takes one grey cover away. What has been uncovered is recorded only in the
 * covers' visibility. Names in the table, the handler list and coverOf() must agree, and a cover
 * must stand before what it hides.
 */
#include "practice/mondai1.h"

#include "gasdata/gases.h"
#include "shell/common/styles.h"
#include "shell/model/rows.h"

namespace zuvka {
namespace {

// Not read-only: the learner may jot a guess on a cover.
constexpr Style greyCover = plainStyle.withBack(0xE0E0E0);
constexpr Style heading =
    plainStyle.withBack(0xFFFFFF).withPoints(12).withAlign(Align::Right).withReadOnly();
constexpr Style nameHeading = heading.withBack(lavender);
constexpr Style value = plainStyle.withBack(0xFFFFFF).withPoints(12).withReadOnly();
// For item 8, whose box is 975 high, and for item 6, which stays one line high.
constexpr Style tallValue = value.withMultiLine();
constexpr Style gasName = value.withBack(lavender).withFore(0xFF0000).withBold();
// Grey lines over the top and left of white outlines make the etched frames.
constexpr Style frameLine = plainStyle.withPen(0x808080, 1);
constexpr Style frameOutline = plainStyle.withPen(0xFFFFFF, 1);

// One row of the right side: its heading, its "→" and its value are one line
// high but for item 8.
constexpr ElementDef itemCover(const char* name, int top, int height, int tab, const char* role)
{
    // The 5520 and 5895 must change together with those in itemValue(); a narrower cover would
    // leave part of the answer in view.
    return textBox(name, 5520, top, 5895, height, greyCover, tab, role);
}
constexpr ElementDef itemHeading(const char* name, int top, int height, int tab, const char* role)
{
    return textBox(name, 2280, top, 2295, height, heading, tab, role);
}
constexpr ElementDef arrow(const char* name, int top, int height, int tab)
{
    // The columns leave gaps of 105: the heading ends at 2280 + 2295 = 4575, the arrow runs from
    // 4680 to 5415 and the value starts at 5520. A one-line arrow is centred on its row, as 1620
    // to 1995 is around 1680 to 1935.
    return button(name, 4680, top, 735, height, "→", tab);
}
constexpr ElementDef itemValue(const char* name, int top, int height, const Style& style, int tab,
                               const char* role)
{
    return textBox(name, 5520, top, 5895, height, style, tab, role);
}
constexpr ElementDef gasButton(const char* name, int top, const char* caption, int tab,
                               unsigned flags = 0)
{
    // The back button shares this shape and is the one row that passes a flag.
    return button(name, 360, top, 1335, 375, caption, tab, flags);
}

// Stacking order, top first. `cover` holds the whole right side; each grey
// cover has exactly its value box's rectangle, so both hide what lies under
// them and keep it out of reach.
// Kept by hand: the formatter misaligns rows that hold wide characters.
// clang-format off
constexpr ElementDef elements[] = {
    textBox("cover", 2160, 480, 9375, 6255, blank, 38, "はじめの案内")
        .withText("左のボタンを押して始めましょう。"),
    itemCover("Text17", 4560, 975, 37, "項目8のおおい"),
    itemCover("Text16", 4080, 255, 36, "項目7のおおい"),
    itemCover("Text15", 3600, 255, 35, "項目6のおおい"),
    itemCover("Text14", 3120, 255, 34, "項目5のおおい"),
    itemCover("Text13", 2640, 255, 33, "項目4のおおい"),
    itemCover("Text12", 2160, 255, 32, "項目3のおおい"),
    itemCover("Text11", 1680, 255, 31, "項目2のおおい"),
    gasButton("Command19", 5880, "戻る", 7, escapeKey),
    gasButton("Command17", 4560, gas::chlorine, 6),
    gasButton("Command16", 3960, gas::nitrogen, 5),
    gasButton("Command15", 3360, gas::ammonia, 4),
    gasButton("Command14", 2760, gas::carbonDioxide, 3),
    gasButton("Command13", 2160, gas::hydrogen, 2),
    gasButton("Command12", 1560, gas::oxygen, 1),
    gasButton("Command11", 600, "ランダム暗記", 0),
    itemHeading("Textd8", 4560, 975, 30, "項目8の見出し"),
    itemHeading("Textd7", 4080, 255, 29, "項目7の見出し"),
    itemHeading("Textd6", 3600, 255, 28, "項目6の見出し"),
    itemHeading("Textd5", 3120, 255, 27, "項目5の見出し"),
    itemHeading("Textd4", 2640, 255, 26, "項目4の見出し"),
    itemHeading("Textd3", 2160, 255, 25, "項目3の見出し"),
    itemHeading("Textd2", 1680, 255, 24, "項目2の見出し"),
    textBox("Textd1", 2280, 960, 2295, 255, nameHeading, 23, "気体の名前の見出し"),
    arrow("Command2", 1620, 375, 8),
    arrow("Command3", 2100, 375, 9),
    arrow("Command4", 2580, 375, 10),
    arrow("Command5", 3060, 375, 11),
    arrow("Command6", 3540, 375, 12),
    arrow("Command7", 4020, 375, 13),
    arrow("Command8", 4560, 975, 14),
    itemValue("Text2", 1680, 255, value, 21, "項目2の答え"),
    itemValue("Text3", 2160, 255, value, 20, "項目3の答え"),
    itemValue("Text4", 2640, 255, value, 19, "項目4の答え"),
    itemValue("Text5", 3120, 255, value, 18, "項目5の答え"),
    itemValue("Text8", 4560, 975, tallValue, 15, "項目8の答え"),
    itemValue("Text7", 4080, 255, value, 16, "項目7の答え"),
    // Multi-line but one line high: a long value shows one line at a time.
    itemValue("Text6", 3600, 255, tallValue, 17, "項目6の答え"),
    textBox("Text1", 5520, 960, 5895, 255, gasName, 22, "気体の名前"),
    textBox("Text25", 2280, 480, 9135, 330, banner, 39, "説明")
        .withText("ソルメナを答え、「→」ボタンを押して確かめよう。"),
    line("Line6", 120, 240, 120, 6600, frameLine),
    line("Line5", 120, 240, 1920, 240, frameLine),
    line("Line4", 2160, 1440, 11520, 1440, frameLine),
    line("Line3", 2160, 1440, 2160, 6600, frameLine),
    line("Line2", 360, 5640, 1680, 5640, frameLine),
    line("Line1", 360, 1200, 1680, 1200, frameLine),
    rectangle("Shape3", 2160, 1440, 9375, 5175, frameOutline),
    rectangle("Shape1", 120, 240, 1815, 6375, frameOutline),
};
// clang-format on

QString coverOf(int item)
{
    // Covers are numbered one behind their items: item 2 gives Text11 and item 8 gives Text17.
    // Item 1, the gas name, has no cover, and passing 1 would give Text10, which the table does
    // not hold.
    return QStringLiteral("Text1%1").arg(item - 1);
}

} // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets other files use this one.
const WindowDef mondai1Def{
    .name = "mondai1",
    .caption = "暗記練習",
    .kind = WindowKind::FixedDialog,
    .width = 11730,
    .height = 7185,
    .back = lavender,
    .inTaskbar = false,
    .placement = Placement::CentreOwner,
    .elements = elements,
};

// The 8 matches the pairs in the table, Textd1 to Textd8 for headings and Text1 to Text8 for
// values.
Mondai1::Mondai1(Host& host) : GasWindow(host, mondai1Def, 8)
{
    on("Command11", &Mondai1::command11Click);
    on("Command12", &Mondai1::command12Click);
    on("Command13", &Mondai1::command13Click);
    on("Command14", &Mondai1::command14Click);
    on("Command15", &Mondai1::command15Click);
    on("Command16", &Mondai1::command16Click);
    on("Command17", &Mondai1::command17Click);
    on("Command2", &Mondai1::command2Click);
    on("Command3", &Mondai1::command3Click);
    on("Command4", &Mondai1::command4Click);
    on("Command5", &Mondai1::command5Click);
    on("Command6", &Mondai1::command6Click);
    on("Command7", &Mondai1::command7Click);
    on("Command8", &Mondai1::command8Click);
    on("Command19", &Mondai1::command19Click);
}

void Mondai1::opened()
{
    // On failure the opening cover is still in place and row_ is left as it was.
    if (!readHeadings())
        return;
    // Row 1 comes before the gases, which the gas buttons ask for as rows 2 to 7.
    row_ = 1;
    getdata2();
}

// Ends with row_ on the chosen gas, or unchanged if the rows could not be read.
void Mondai1::choose(std::optional<int> fixedRow)
{
    hide("cover");
    for (int item = 2; item <= 8; ++item)
        show(coverOf(item));
    // The covers went back first, so a new value is not seen before its arrow is pressed, and a
    // failed read leaves the seven items covered.
    if (!refillGasRows())
        return;
    if (fixedRow) {
        row_ = qint16(*fixedRow);
        getdata();
    } else {
        // The draw is a gas number counted from 1, not a row, so gasRow() has to turn it into one.
        row_ = qint16(gasRow(pickrandom(1, gasCount)));
        getdata1();
    }
}

// Takes items 2 to 8. The cover stays away until the next gas choice, so several answers can be
// open at once.
void Mondai1::uncover(int item)
{
    hide(coverOf(item));
}

void Mondai1::command19Click()
{
    closeWindow();
}

} // namespace zuvka
