// The class `_tGet`. A Get draws through the standard i/o object, so the terminal's variant adds nothing.
#include "core/runtime.h"

namespace dv {

DV_CLASS(_tGet, _tgetnew) {
  c.parent("_Get").method(
      "init", [](Method& m) { m.inherited(); }, 7);
}

}  // namespace dv
