/*
 * Shows the two short answer windows, one for right and one for wrong, which share their opening
 * code and differ in elements, sound file and timer. Opening one plays its sound if the quiz is
 * open with its sound box checked; the timer then closes it. The right-answer window also brings
 * back the quiz's start button, so it depends on the quiz's element names Check1 and Command10.
 */
#include "quiz/feedback.h"

#include "shell/model/rows.h"

namespace zuvka {
namespace {

constexpr Style mark = plainStyle.withFore(0xFFFFFF).withPoints(48).withAutoSize();
constexpr Style edge(std::uint32_t colour)
{
    return plainStyle.withPen(colour, 4);
}
// The light edge runs along the top and left and a darker shade along the right and bottom, which
// makes the window look raised.
constexpr Style light = edge(0xE0E0E0);
constexpr Style atariShade = edge(0xC00000);
constexpr Style hazureShade = edge(0x0000C0);
constexpr Style maru = mark.withPoints(60);
constexpr Style batsu = mark.withPoints(72);

// Where two edge lines meet at a corner, the later one lies beneath.
constexpr ElementDef atariElements[] = {
    mediaPlayer("MMControl1", 480, 1200, 3540, 330),
    line("Line1", 0, 0, 4440, 0, light),
    line("Line2", 0, 1680, 0, 0, light),
    line("Line3", 4440, 1680, 4440, 0, atariShade),
    line("Line4", 0, 1680, 4440, 1680, atariShade),
    label("Label2", 2040, 360, 1920, 960, mark, "正解"),
    label("Label1", 240, 240, 1200, 1200, maru, "○"),
    timer("Timer1", 1200),
};

// The shades come before the light lines here, so they lie on top at the upper right and lower
// left corners; in the right-answer window the light lines do.
constexpr ElementDef hazureElements[] = {
    mediaPlayer("MMControl1", 360, 1200, 3540, 330),
    line("Line4", 0, 1680, 4440, 1680, hazureShade),
    line("Line3", 4440, 1680, 4440, 0, hazureShade),
    line("Line2", 0, 1680, 0, 0, light),
    line("Line1", 0, 0, 4440, 0, light),
    label("Label2", 2040, 360, 1920, 960, mark, "残念"),
    label("Label1", 240, 120, 1440, 1455, batsu, "×"),
    timer("Timer1", 700),
};

// Borderless, centred on the quiz.
constexpr WindowDef feedbackDef(const char* name, const char* caption, std::uint32_t back,
                                std::span<const ElementDef> elements)
{
    // The size is 15 more than the far edge lines, 4440 + 15 by 1680 + 15, so that the right and
    // bottom edges fall inside the window.
    return {
        .name = name,
        .caption = caption,
        .kind = WindowKind::Borderless,
        .width = 4455,
        .height = 1695,
        .back = back,
        .inTaskbar = false,
        .placement = Placement::CentreOwner,
        .elements = elements,
    };
}

} // namespace

const WindowDef atariDef = feedbackDef("atari", "正解", 0xFF8080, atariElements);
const WindowDef hazureDef = feedbackDef("hazure", "残念", 0x8080FF, hazureElements);

// The quiz passes itself in while its own constructor is still running, so only its address may be
// taken here. The quiz must outlive this window.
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
    // The device type and file name are set before "open", and "play" follows it.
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
    // Closes first, then looks at the quiz, which may itself have been closed while this window
    // was up.
    closeWindow();
    if (quiz().isOpen())
        quiz().model().show("Command10");
}

Hazure::Hazure(Host& host, Window& quiz) : Feedback(host, hazureDef, quiz, "hazure.wav")
{
    on("Timer1", &Hazure::timer1Tick);
}

// Leaves the quiz alone: Mondai2::answer() makes the changes for a wrong answer once this window
// has closed.
void Hazure::timer1Tick()
{
    closeWindow();
}

} // namespace zuvka
