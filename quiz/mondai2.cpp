#include "mondai2.h"

namespace zuvka {
namespace {

constexpr std::uint32_t lavender = 0xC0C0FF;

constexpr Style button = plainStyle;
constexpr Style checkBox = plainStyle.withBack(lavender);
constexpr Style blank =
    plainStyle.withBack(lavender).withFore(0x808080).withAlign(Align::Center).withReadOnly();
constexpr Style panelCover = plainStyle.withBack(lavender);
constexpr Style card = [] {
    Style s;
    s.filled = true; // with the system's window colour
    return s;
}();
constexpr Style heading = plainStyle.withBack(0xFFFFFF).withPoints(12).withReadOnly();
constexpr Style value = heading.withMultiLine();
constexpr Style answerLine = heading.withFore(0xFF0000);
constexpr Style answerHeading = answerLine.withAlign(Align::Right);
constexpr Style banner = plainStyle.withBack(0x8080FF)
                             .withFore(0xFFFFFF)
                             .withPoints(11.25)
                             .withAlign(Align::Center)
                             .withBorder(Border::Sunken);
constexpr Style hintBanner = banner.withReadOnly();
constexpr Style prompt = plainStyle.withBack(lavender)
                             .withFore(0x008000)
                             .withPoints(11.25)
                             .withBold()
                             .withAlign(Align::Center)
                             .withReadOnly();

constexpr auto B = Kind::Button;
constexpr auto T = Kind::TextBox;

// Stacking order, top first. All five buttons of the middle share one place;
// each panel cover has exactly its card's rectangle.
constexpr ElementDef elements[] = {
    {"Check1", Kind::CheckBox, 2160, 6480, 1575, 375, &checkBox, "サウンドあり", 41, startsChecked},
    {"Text10", T, 120, 5400, 11415, 855, &blank, "", 33, 0, nullptr, "空白"},
    {"Text20", T, 240, 5760, 11295, 495, &prompt, "次のヒントを見てみよう。", 35, startsHidden,
     nullptr, "次のヒントを見てみよう", "Command11"},
    {"Text24", T, 240, 5400, 11175, 300, &hintBanner, "「第１ヒント」　　これでわかれば天才！", 39},
    {"Text23", T, 240, 5400, 11175, 300, &hintBanner, "「第２ヒント」　　さあ、わかるかな？", 38},
    {"Text22", T, 240, 5400, 11175, 300, &hintBanner, "「第３ヒント」　　そろそろあてよう！", 37},
    {"Text21", T, 240, 5400, 11175, 300, &hintBanner, "「第４ヒント」　　これで最後！", 36},
    {"Command10", B, 5040, 2820, 1575, 375, &button, "スタート", 0},
    {"Text19", T, 2400, 120, 8295, 300, &blank, "", 34, 0, nullptr, "空白"},
    {"cover", T, 120, 480, 11415, 4695, &blank, "下のボタンを押して始めましょう。", 12},
    {"Command11", B, 5040, 2820, 1575, 375, &button, "第１ヒント", 2},
    {"Command12", B, 5040, 2820, 1575, 375, &button, "第２ヒント", 3},
    {"Command13", B, 5040, 2820, 1575, 375, &button, "第３ヒント", 4},
    {"Command14", B, 5040, 2820, 1575, 375, &button, "第４ヒント", 5},
    {"Command1", B, 600, 5880, 1455, 375, &button, "酸素", 6},
    {"Command6", B, 9600, 5880, 1455, 375, &button, "塩素", 11},
    {"Command5", B, 7800, 5880, 1455, 375, &button, "窒素", 10},
    {"Command4", B, 6000, 5880, 1455, 375, &button, "アンモニア", 9},
    {"Command3", B, 4200, 5880, 1455, 375, &button, "二酸化炭素", 8},
    {"Command2", B, 2400, 5880, 1455, 375, &button, "水素", 7},
    {"Text12", T, 3120, 960, 2535, 1815, &panelCover, "", 17, 0, nullptr, "ヒント2のカード"},
    {"Text13", T, 8880, 1080, 2535, 1815, &panelCover, "", 16, 0, nullptr, "ヒント3のカード"},
    {"Text14", T, 240, 3240, 2535, 1815, &panelCover, "", 15, 0, nullptr, "ヒント4のカード"},
    {"Text16", T, 8880, 3240, 2535, 1815, &panelCover, "", 13, 0, nullptr, "ヒント6のカード"},
    {"Text15", T, 6000, 3240, 2535, 1815, &panelCover, "", 14, 0, nullptr, "ヒント5のカード"},
    {"Text11", T, 240, 960, 2535, 1815, &panelCover, "", 18, 0, nullptr, "ヒント1のカード"},
    {"Text1", T, 4800, 120, 5895, 255, &answerLine, "", 32, 0, nullptr, "答え"},
    {"Textd1", T, 2400, 120, 2295, 255, &answerHeading, "", 25, 0, nullptr, "答えの見出し"},
    {"Command19", B, 360, 6480, 1455, 375, &button, "戻る", 1, escapeKey},
    {"Text2", T, 360, 1440, 2295, 855, &value, "", 26, 0, nullptr, "ヒント1"},
    {"Text3", T, 3240, 1440, 2295, 855, &value, "", 27, 0, nullptr, "ヒント2"},
    {"Text4", T, 9000, 1560, 2295, 855, &value, "", 28, 0, nullptr, "ヒント3"},
    {"Text5", T, 360, 3720, 2295, 855, &value, "", 29, 0, nullptr, "ヒント4"},
    {"Text6", T, 6120, 3720, 2295, 855, &value, "", 31, 0, nullptr, "ヒント5"},
    {"Text7", T, 9000, 3720, 2295, 855, &value, "", 30, 0, nullptr, "ヒント6"},
    {"Textd2", T, 360, 1080, 2295, 255, &heading, "", 24, 0, nullptr, "ヒント1の見出し"},
    {"Textd3", T, 3240, 1080, 2295, 255, &heading, "", 23, 0, nullptr, "ヒント2の見出し"},
    {"Textd4", T, 9000, 1200, 2295, 255, &heading, "", 22, 0, nullptr, "ヒント3の見出し"},
    {"Textd5", T, 360, 3360, 2295, 255, &heading, "", 21, 0, nullptr, "ヒント4の見出し"},
    {"Textd7", T, 9000, 3360, 2295, 255, &heading, "", 19, 0, nullptr, "ヒント6の見出し"},
    {"Textd6", T, 6120, 3360, 2295, 255, &heading, "", 20, 0, nullptr, "ヒント5の見出し"},
    {"Text25", T, 240, 480, 11175, 330, &banner, "４つのヒントから、気体の名前を当てよう。", 40},
    {"Shape8", Kind::RoundedRectangle, 8880, 3240, 2535, 1815, &card},
    {"Shape7", Kind::RoundedRectangle, 6000, 3240, 2535, 1815, &card},
    {"Shape1", Kind::RoundedRectangle, 240, 3240, 2535, 1815, &card},
    {"Shape6", Kind::RoundedRectangle, 8880, 1080, 2535, 1815, &card},
    {"Shape5", Kind::RoundedRectangle, 3120, 960, 2535, 1815, &card},
    {"Shape2", Kind::RoundedRectangle, 240, 960, 2535, 1815, &card},
};

const char* const hintButtons[] = {"Command11", "Command12", "Command13", "Command14"};
const char* const hintBanners[] = {"Text24", "Text23", "Text22", "Text21"};
// Which panels each hint may uncover.
constexpr int hintPanels[4][2] = {{2, 3}, {4, 5}, {6, 6}, {1, 1}};

QString answerButton(int i)
{
    return QStringLiteral("Command%1").arg(i);
}

QString panelCoverOf(int panel)
{
    return QStringLiteral("Text1%1").arg(panel);
}

} // namespace

const WindowDef mondai2Def{"mondai2",
                           "４ヒントクイズ",
                           WindowKind::FixedDialog,
                           11730,
                           7185,
                           lavender,
                           false,
                           Placement::CentreOwner,
                           elements};

Mondai2::Mondai2(Host& host)
    : GasWindow(host, mondai2Def), atari_(host, *this), hazure_(host, *this)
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
    for (int i = 1; i <= 6; ++i)
        hide(answerButton(i));
    show("Command11");
    hide("Command12");
    hide("Command13");
    hide("Command14");
    hide("Text20");
    for (const char* b : hintBanners)
        hide(b);

    if (!readHeadings())
        return;
    row_ = 1;
    copyRow(headrows_, "Textd", 1, 7); // getdata2
}

void Mondai2::command10Click()
{
    hide("cover");
    for (int p = 1; p <= 6; ++p)
        show(panelCoverOf(p));
    for (int i = 1; i <= 6; ++i)
        show(answerButton(i));
    show("Text10");
    for (const char* b : hintBanners)
        hide(b);

    if (!refillGasRows())
        return;
    row_ = qint16(pickrandom(1, 6) + 1);
    copyRow(gasrows_, "Text", 1, 7); // getdata1

    hide("Command10");
    show("Command11");
}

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
    hide("Text20");
    for (int i = 0; i < 4; ++i)
        model().setVisible(hintBanners[i], i == number - 1);
}

void Mondai2::answer(int button)
{
    const QString pressed = answerButton(button);
    if (text("Text1") == model().element(pressed).text) {
        host().openModal(atari_, this); // shows Command10 again as it closes
        if (!isOpen())
            return;
        show("Text10");
        show("cover");
    } else {
        host().openModal(hazure_, this);
        if (!isOpen())
            return;
        model().setVisible("Text20", !model().visible("Text21"));
        hide(pressed);
    }
}

void Mondai2::command19Click()
{
    host().sound().stop();
    closeWindow();
}

} // namespace zuvka
