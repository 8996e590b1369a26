#pragma once

#include "shell/model/layout.h"

#include <span>

namespace zuvka {

// The fixed reference table of the six gases inside the main window's
// Frame1, in stacking order, top first; places are within the frame.
std::span<const ElementDef> referenceTable();

} // namespace zuvka
