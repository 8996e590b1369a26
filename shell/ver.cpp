#include "ver.h"

namespace zuvka {
namespace {

constexpr Style title = plainStyle.withFore(0x000080).withPoints(12).withAlign(Align::Center);
constexpr Style subtitle = title.withPoints(11.25);
constexpr Style outline = plainStyle.withPen(0x000080, 2);
constexpr Style groove = plainStyle.withPen(0x8080FF, 2);
constexpr Style ridge = plainStyle.withPen(0xFFFFFF, 1);

constexpr ElementDef elements[] = {
    {"Command1", Kind::Button, 1320, 2040, 1095, 375, &plainStyle, "OK", 0},
    {"Image1", Kind::Image, 240, 480, 480, 480},
    {"Shape2", Kind::RoundedRectangle, 960, 240, 2535, 975, &outline},
    // The white line over the blue one makes an etched separator.
    {"Line4", Kind::Line, 120, 1800, 3600, 1800, &ridge},
    {"Line3", Kind::Line, 3600, 1800, 120, 1800, &groove},
    {"Label3", Kind::Label, 1080, 840, 2280, 300, &subtitle, "Ver.1.20"},
    {"Label2", Kind::Label, 240, 1440, 3330, 300, &subtitle, "気体の性質をたのしく覚えよう。"},
    {"Label1", Kind::Label, 1080, 480, 2310, 300, &title, "ソルメナ"},
};

} // namespace

const WindowDef verDef{"ver",
                       "バージョン情報",
                       WindowKind::FixedSingle,
                       3735,
                       2580,
                       0xC0C0FF,
                       true,
                       Placement::CentreOwner,
                       elements};

Ver::Ver(Host& host) : Window(host, verDef)
{
    on("Command1", &Ver::command1Click);
}

} // namespace zuvka
