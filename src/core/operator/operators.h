// The operators on two values. An operand that is a temporary may be overwritten with the result. A refused pair
// raises 201 and gives `vgs_errval`. With `in_place` the left operand is a variable that receives the result.
#pragma once

#include "core/value/record.h"

namespace dv {

DVvar* csuaddu(DVvar* left, DVvar* right, bool in_place);
DVvar* csusubu(DVvar* left, DVvar* right, bool in_place);
DVvar* csumulu(DVvar* left, DVvar* right, bool in_place);
DVvar* csudivu(DVvar* left, DVvar* right, bool in_place);
DVvar* csumodu(DVvar* left, DVvar* right, bool in_place);
DVvar* csupowu(DVvar* left, DVvar* right, bool in_place);

DVvar* csuequu(DVvar* left, DVvar* right);     // =
bool values_equal(DVvar* left, DVvar* right);  // its answer, for a caller that only asks whether it holds
DVvar* csueequu(DVvar* left, DVvar* right);    // ==
DVvar* csunequ(DVvar* left, DVvar* right);     // #
DVvar* csultu(DVvar* left, DVvar* right);
DVvar* csulequ(DVvar* left, DVvar* right);
DVvar* csugtu(DVvar* left, DVvar* right);
DVvar* csugequ(DVvar* left, DVvar* right);
DVvar* csuinu(DVvar* left, DVvar* right);  // $

}  // namespace dv
