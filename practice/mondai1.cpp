#include "mondai1.h"

namespace zuvka {
namespace {

constexpr std::uint32_t lavender = 0xC0C0FF;

constexpr Style button = plainStyle;
constexpr Style blank =
    plainStyle.withBack(lavender).withFore(0x808080).withAlign(Align::Center).withReadOnly();
// Not read-only: the learner may jot a guess on a cover.
constexpr Style greyCover = plainStyle.withBack(0xE0E0E0);
constexpr Style heading =
    plainStyle.withBack(0xFFFFFF).withPoints(12).withAlign(Align::Right).withReadOnly();
constexpr Style nameHeading = heading.withBack(lavender);
constexpr Style value = plainStyle.withBack(0xFFFFFF).withPoints(12).withReadOnly();
constexpr Style tallValue = value.withMultiLine();
constexpr Style gasName = value.withBack(lavender).withFore(0xFF0000).withBold();
constexpr Style banner = plainStyle.withBack(0x8080FF)
                             .withFore(0xFFFFFF)
                             .withPoints(11.25)
                             .withAlign(Align::Center)
                             .withBorder(Border::Sunken);
// Grey lines over the top and left of white outlines make the etched frames.
constexpr Style frameLine = plainStyle.withPen(0x808080, 1);
constexpr Style frameOutline = plainStyle.withPen(0xFFFFFF, 1);

constexpr auto B = Kind::Button;
constexpr auto T = Kind::TextBox;
constexpr auto L = Kind::Line;

// Stacking order, top first. `cover` holds the whole right side; each grey
// cover has exactly its value box's rectangle, so both hide what lies under
// them and keep it out of reach.
// Kept by hand: the formatter misaligns rows that hold wide characters.
// clang-format off
constexpr ElementDef elements[] = {
    {"cover", T, 2160, 480, 9375, 6255, &blank, "左のボタンを押して始めましょう。", 38, 0, nullptr,
     "はじめの案内"},
    {"Text17", T, 5520, 4560, 5895, 975, &greyCover, "", 37, 0, nullptr, "項目8のおおい"},
    {"Text16", T, 5520, 4080, 5895, 255, &greyCover, "", 36, 0, nullptr, "項目7のおおい"},
    {"Text15", T, 5520, 3600, 5895, 255, &greyCover, "", 35, 0, nullptr, "項目6のおおい"},
    {"Text14", T, 5520, 3120, 5895, 255, &greyCover, "", 34, 0, nullptr, "項目5のおおい"},
    {"Text13", T, 5520, 2640, 5895, 255, &greyCover, "", 33, 0, nullptr, "項目4のおおい"},
    {"Text12", T, 5520, 2160, 5895, 255, &greyCover, "", 32, 0, nullptr, "項目3のおおい"},
    {"Text11", T, 5520, 1680, 5895, 255, &greyCover, "", 31, 0, nullptr, "項目2のおおい"},
    {"Command19", B, 360, 5880, 1335, 375, &button, "戻る", 7, escapeKey},
    {"Command17", B, 360, 4560, 1335, 375, &button, "塩素", 6},
    {"Command16", B, 360, 3960, 1335, 375, &button, "窒素", 5},
    {"Command15", B, 360, 3360, 1335, 375, &button, "アンモニア", 4},
    {"Command14", B, 360, 2760, 1335, 375, &button, "二酸化炭素", 3},
    {"Command13", B, 360, 2160, 1335, 375, &button, "水素", 2},
    {"Command12", B, 360, 1560, 1335, 375, &button, "酸素", 1},
    {"Command11", B, 360, 600, 1335, 375, &button, "ランダム暗記", 0},
    {"Textd8", T, 2280, 4560, 2295, 975, &heading, "", 30, 0, nullptr, "項目8の見出し"},
    {"Textd7", T, 2280, 4080, 2295, 255, &heading, "", 29, 0, nullptr, "項目7の見出し"},
    {"Textd6", T, 2280, 3600, 2295, 255, &heading, "", 28, 0, nullptr, "項目6の見出し"},
    {"Textd5", T, 2280, 3120, 2295, 255, &heading, "", 27, 0, nullptr, "項目5の見出し"},
    {"Textd4", T, 2280, 2640, 2295, 255, &heading, "", 26, 0, nullptr, "項目4の見出し"},
    {"Textd3", T, 2280, 2160, 2295, 255, &heading, "", 25, 0, nullptr, "項目3の見出し"},
    {"Textd2", T, 2280, 1680, 2295, 255, &heading, "", 24, 0, nullptr, "項目2の見出し"},
    {"Textd1", T, 2280, 960, 2295, 255, &nameHeading, "", 23, 0, nullptr, "気体の名前の見出し"},
    {"Command2", B, 4680, 1620, 735, 375, &button, "→", 8},
    {"Command3", B, 4680, 2100, 735, 375, &button, "→", 9},
    {"Command4", B, 4680, 2580, 735, 375, &button, "→", 10},
    {"Command5", B, 4680, 3060, 735, 375, &button, "→", 11},
    {"Command6", B, 4680, 3540, 735, 375, &button, "→", 12},
    {"Command7", B, 4680, 4020, 735, 375, &button, "→", 13},
    {"Command8", B, 4680, 4560, 735, 975, &button, "→", 14},
    {"Text2", T, 5520, 1680, 5895, 255, &value, "", 21, 0, nullptr, "項目2の答え"},
    {"Text3", T, 5520, 2160, 5895, 255, &value, "", 20, 0, nullptr, "項目3の答え"},
    {"Text4", T, 5520, 2640, 5895, 255, &value, "", 19, 0, nullptr, "項目4の答え"},
    {"Text5", T, 5520, 3120, 5895, 255, &value, "", 18, 0, nullptr, "項目5の答え"},
    {"Text8", T, 5520, 4560, 5895, 975, &tallValue, "", 15, 0, nullptr, "項目8の答え"},
    {"Text7", T, 5520, 4080, 5895, 255, &value, "", 16, 0, nullptr, "項目7の答え"},
    // Multi-line but one line high: a long value shows only its first line.
    {"Text6", T, 5520, 3600, 5895, 255, &tallValue, "", 17, 0, nullptr, "項目6の答え"},
    {"Text1", T, 5520, 960, 5895, 255, &gasName, "", 22, 0, nullptr, "気体の名前"},
    {"Text25", T, 2280, 480, 9135, 330, &banner, "ソルメナを答え、「→」ボタンを押して確かめよう。", 39,
     0, nullptr, "説明"},
    {"Line6", L, 120, 240, 120, 6600, &frameLine},
    {"Line5", L, 120, 240, 1920, 240, &frameLine},
    {"Line4", L, 2160, 1440, 11520, 1440, &frameLine},
    {"Line3", L, 2160, 1440, 2160, 6600, &frameLine},
    {"Line2", L, 360, 5640, 1680, 5640, &frameLine},
    {"Line1", L, 360, 1200, 1680, 1200, &frameLine},
    {"Shape3", Kind::Rectangle, 2160, 1440, 9375, 5175, &frameOutline},
    {"Shape1", Kind::Rectangle, 120, 240, 1815, 6375, &frameOutline},
};
// clang-format on

QString coverOf(int item)
{
    return QStringLiteral("Text1%1").arg(item - 1);
}

} // namespace

const WindowDef mondai1Def{"mondai1", "暗記練習", WindowKind::FixedDialog, 11730,   7185,
                           lavender,  false,      Placement::CentreOwner,  elements};

Mondai1::Mondai1(Host& host) : GasWindow(host, mondai1Def)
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
    if (!readHeadings())
        return;
    row_ = 1;
    copyRow(headrows_, "Textd", 1, 8); // getdata2
}

void Mondai1::choose(std::optional<int> fixedRow)
{
    hide("cover");
    for (int item = 2; item <= 8; ++item)
        show(coverOf(item));
    if (!refillGasRows())
        return;
    row_ = qint16(fixedRow ? *fixedRow : pickrandom(1, 6) + 1);
    copyRow(gasrows_, "Text", 1, 8); // getdata, or getdata1 for the random choice
}

void Mondai1::uncover(int item)
{
    hide(coverOf(item));
}

void Mondai1::command19Click()
{
    closeWindow();
}

} // namespace zuvka
