#pragma once

class QObject;

namespace zuvka {

class QtHost;
class Window;
struct WindowDef;

// While `splash` shows (its timer keeps it for 500 ms), what the window
// `next` will paint is prepared, in small steps after the splash's first
// frame: its fonts matched and loaded, its texts shaped and their glyphs
// rasterised, the icon decoded at every size, and one widget of each kind
// it uses built and painted once. When `next` opens, it only has to be
// shown. A copy that another copy refuses prepares nothing.
// Returns the preparation, a child of the splash's window: it emits
// done(bool prepared) when it has finished, and goes with the splash if
// that closes first. Null if the splash is not shown.
QObject* prepareWhileShown(QtHost& host, Window& splash, const WindowDef& next);

} // namespace zuvka
