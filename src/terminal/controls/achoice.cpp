// ACHOICE() in terminal mode, on a list box drawn on the character screen.
#include "forms/controls/list_box/achoice.h"

namespace dv {

// _TACHOICE(nTop, nLeft, nBottom, nRight, aItems | cItems, ...): as ACHOICE().
DV_PROCEDURE(_tachoice) { return achoice_with(frame.args, "_tlistboxn"); }

}  // namespace dv
