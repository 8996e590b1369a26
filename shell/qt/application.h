#pragma once

class QApplication;

namespace zuvka {

// Once, before any window: the font names of the layouts mapped to fonts the
// system has, Qt's standard texts in Japanese, and no quitting behind the
// program's back when a window closes.
void setUpApplication(QApplication& app);

} // namespace zuvka
