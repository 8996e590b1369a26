/*
 * Lays out the About window as a constant element table and a definition that uses it; the
 * constructor passes that definition to the Window base and ties the OK button to its handler.
 */
#include "shell/ver.h"

#include "shell/common/styles.h"
#include "shell/model/rows.h"

namespace zuvka {
namespace {

// Pen width 2 against the ridge's 1: both lines run at 1800, so blue still shows beside the white.
constexpr Style groove = plainStyle.withPen(0x8080FF, 2);
constexpr Style ridge = plainStyle.withPen(0xFFFFFF, 1);

constexpr ElementDef elements[] = {
    button("Command1", 1320, 2040, 1095, 375, "OK", 0),
    image("Image1", 240, 480, 480, 480),
    roundedRectangle("Shape2", 960, 240, 2535, 975, outline),
    // The white line over the blue one makes an etched separator.
    line("Line4", 120, 1800, 3600, 1800, ridge),
    line("Line3", 3600, 1800, 120, 1800, groove),
    label("Label3", 1080, 840, 2280, 300, subtitle, "Ver.1.20"),
    label("Label2", 240, 1440, 3330, 300, subtitle, "気体の性質をたのしく覚えよう。"),
    label("Label1", 1080, 480, 2310, 300, title, "ソルメナ"),
};

} // namespace

const WindowDef verDef{
    .name = "ver",
    .caption = "バージョン情報",
    .kind = WindowKind::FixedSingle,
    .width = 3735,
    .height = 2580,
    .back = lavender,
    .inTaskbar = true,
    .placement = Placement::CentreOwner,
    .elements = elements,
};

Ver::Ver(Host& host) : Window(host, verDef)
{
    on("Command1", &Ver::command1Click);
}

} // namespace zuvka
