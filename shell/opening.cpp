/*
 * Lays out a borderless splash, its edge drawn with four lines, and opens the main window from a
 * timer tick; the splash does not close itself.
 */
#include "shell/opening.h"

#include "shell/common/styles.h"
#include "shell/model/rows.h"

namespace zuvka {
namespace {

constexpr Style lightEdge = plainStyle.withPen(0xE0E0E0, 3);
constexpr Style rightEdge = plainStyle.withPen(0x808080, 2);
constexpr Style bottomEdge = plainStyle.withPen(0x808080, 3);

// The right and bottom edge lines sit at 3720 and 1440, 15 units inside the window's 3735 by 1455,
// so they have to move with its width and height.
constexpr ElementDef elements[] = {
    image("Image1", 240, 480, 480, 480),
    line("Line2", 0, 0, 3720, 0, lightEdge),
    roundedRectangle("Shape1", 960, 240, 2535, 975, outline),
    line("Line4", 3720, 1440, 3720, 0, rightEdge),
    line("Line3", 0, 1440, 0, 0, lightEdge),
    line("Line1", 0, 1440, 3720, 1440, bottomEdge),
    label("Label3", 1080, 840, 2280, 300, subtitle, "Ver.1.20"),
    label("Label1", 1080, 480, 2295, 300, title, "ソルメナ"),
    timer("Timer1", 500),
};

} // namespace

const WindowDef openingDef{
    .name = "opening",
    .caption = "ソルメナ",
    .kind = WindowKind::Borderless,
    .width = 3735,
    .height = 1455,
    .back = lavender,
    .inTaskbar = false,
    .placement = Placement::CentreScreen,
    .elements = elements,
};

// Keeps only the address: Program builds the main window after the splash.
Opening::Opening(Host& host, Window& mainWindow) : Window(host, openingDef), main_(&mainWindow)
{
    on("Timer1", &Opening::timer1Tick);
}

void Opening::timer1Tick()
{
    host().openModeless(*main_); // the main window closes the splash as it opens
}

} // namespace zuvka
