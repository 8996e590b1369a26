#include "opening.h"

namespace zuvka {
namespace {

constexpr Style title = plainStyle.withFore(0x000080).withPoints(12).withAlign(Align::Center);
constexpr Style version = title.withPoints(11.25);
constexpr Style outline = plainStyle.withPen(0x000080, 2);
constexpr Style lightEdge = plainStyle.withPen(0xE0E0E0, 3);
constexpr Style rightEdge = plainStyle.withPen(0x808080, 2);
constexpr Style bottomEdge = plainStyle.withPen(0x808080, 3);

constexpr ElementDef elements[] = {
    {"Image1", Kind::Image, 240, 480, 480, 480},
    {"Line2", Kind::Line, 0, 0, 3720, 0, &lightEdge},
    {"Shape1", Kind::RoundedRectangle, 960, 240, 2535, 975, &outline},
    {"Line4", Kind::Line, 3720, 1440, 3720, 0, &rightEdge},
    {"Line3", Kind::Line, 0, 1440, 0, 0, &lightEdge},
    {"Line1", Kind::Line, 0, 1440, 3720, 1440, &bottomEdge},
    {"Label3", Kind::Label, 1080, 840, 2280, 300, &version, "Ver.1.20"},
    {"Label1", Kind::Label, 1080, 480, 2295, 300, &title, "ソルメナ"},
    {"Timer1", Kind::Timer, 500},
};

} // namespace

const WindowDef openingDef{"opening", "ソルメナ", WindowKind::Borderless,  3735,    1455,
                           0xC0C0FF,  false,      Placement::CentreScreen, elements};

Opening::Opening(Host& host, Window& mainWindow) : Window(host, openingDef), main_(&mainWindow)
{
    on("Timer1", &Opening::timer1Tick);
}

void Opening::timer1Tick()
{
    host().openModeless(*main_); // the main window closes the splash as it opens
}

} // namespace zuvka
