#include "reftable.h"

namespace zuvka {

// Being laid out; the frame stands empty until then.
std::span<const ElementDef> referenceTable()
{
    return {};
}

} // namespace zuvka
