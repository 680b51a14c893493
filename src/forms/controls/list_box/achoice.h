// ACHOICE() on a list box of the running mode.
#pragma once

#include <string_view>

#include "core/runtime.h"

namespace dv {

// The arguments of ACHOICE(nTop, nLeft, nBottom, nRight, aItems | cItems, [lSelectable | aSelectable],
// [cUserFunction], [nInitial], [nRelativeRow], , , [cTitle], [cFooter], [cFrame]) on a list box that the class
// function makes from the four edges: the number of the item chosen, or 0.
Value achoice_with(Args args, std::string_view class_function);

}  // namespace dv
