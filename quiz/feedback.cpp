#include "feedback.h"

namespace zuvka {
namespace {

constexpr Style mark = plainStyle.withFore(0xFFFFFF).withPoints(48).withAutoSize();
constexpr Style edge(std::uint32_t colour)
{
    return plainStyle.withPen(colour, 4);
}
constexpr Style light = edge(0xE0E0E0);
constexpr Style atariShade = edge(0xC00000);
constexpr Style hazureShade = edge(0x0000C0);
constexpr Style maru = mark.withPoints(60);
constexpr Style batsu = mark.withPoints(72);

// Where two edge lines meet at a corner, the later one lies beneath.
constexpr ElementDef atariElements[] = {
    {"MMControl1", Kind::MediaPlayer, 480, 1200, 3540, 330, &plainStyle, "", -1, startsHidden},
    {"Line1", Kind::Line, 0, 0, 4440, 0, &light},
    {"Line2", Kind::Line, 0, 1680, 0, 0, &light},
    {"Line3", Kind::Line, 4440, 1680, 4440, 0, &atariShade},
    {"Line4", Kind::Line, 0, 1680, 4440, 1680, &atariShade},
    {"Label2", Kind::Label, 2040, 360, 1920, 960, &mark, "正解"},
    {"Label1", Kind::Label, 240, 240, 1200, 1200, &maru, "○"},
    {"Timer1", Kind::Timer, 1200},
};

constexpr ElementDef hazureElements[] = {
    {"MMControl1", Kind::MediaPlayer, 360, 1200, 3540, 330, &plainStyle, "", -1, startsHidden},
    {"Line4", Kind::Line, 0, 1680, 4440, 1680, &hazureShade},
    {"Line3", Kind::Line, 4440, 1680, 4440, 0, &hazureShade},
    {"Line2", Kind::Line, 0, 1680, 0, 0, &light},
    {"Line1", Kind::Line, 0, 0, 4440, 0, &light},
    {"Label2", Kind::Label, 2040, 360, 1920, 960, &mark, "残念"},
    {"Label1", Kind::Label, 240, 120, 1440, 1455, &batsu, "×"},
    {"Timer1", Kind::Timer, 700},
};

} // namespace

const WindowDef atariDef{"atari",  "正解", WindowKind::Borderless, 4455,         1695,
                         0xFF8080, false,  Placement::CentreOwner, atariElements};
const WindowDef hazureDef{"hazure", "残念", WindowKind::Borderless, 4455,          1695,
                          0x8080FF, false,  Placement::CentreOwner, hazureElements};

Feedback::Feedback(Host& host, const WindowDef& def, Window& quiz, const char* soundFile)
    : Window(host, def), quiz_(&quiz), soundFile_(QString::fromLatin1(soundFile))
{
}

void Feedback::opened()
{
    if (!quiz_->isOpen() || !quiz_->model().checked("Check1"))
        return;
    // A new player at every opening, so the first "close" finds nothing open.
    MediaPlayer player(host().sound());
    player.setCommand(QStringLiteral("close"));
    player.setDeviceType(QStringLiteral("waveaudio"));
    player.setFileName(soundFile_);
    player.setCommand(QStringLiteral("open"));
    player.setCommand(QStringLiteral("play"));
    player.setCommand(QStringLiteral("prev"));
}

Atari::Atari(Host& host, Window& quiz) : Feedback(host, atariDef, quiz, "atari.wav")
{
    on("Timer1", &Atari::timer1Tick);
}

void Atari::timer1Tick()
{
    closeWindow();
    if (quiz().isOpen())
        quiz().model().show("Command10");
}

Hazure::Hazure(Host& host, Window& quiz) : Feedback(host, hazureDef, quiz, "hazure.wav")
{
    on("Timer1", &Hazure::timer1Tick);
}

void Hazure::timer1Tick()
{
    closeWindow();
}

} // namespace zuvka
