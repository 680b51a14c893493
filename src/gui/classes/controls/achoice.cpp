// ACHOICE() in GUI mode, on a list box in a native widget: the keys reach the list through INKEY, and a click on an
// item makes it current and chooses it.
#include "forms/controls/list_box/achoice.h"

namespace dv {

// _GACHOICE(nTop, nLeft, nBottom, nRight, aItems | cItems, ...): as ACHOICE().
DV_PROCEDURE(_gachoice) { return achoice_with(frame.args, "_glistboxn"); }

}  // namespace dv
