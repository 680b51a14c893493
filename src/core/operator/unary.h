// The operators on one value. A refused operand raises 201 or 202 and gives `vgs_errval`.
#pragma once

#include "core/value/record.h"

namespace dv {

DVvar* csminusu(DVvar* v);  // may overwrite a temporary
DVvar* csnotu(DVvar* v);

// The truth of a condition. What is neither logical nor numeric raises 202 and is false.
bool csifu(DVvar* v);

// What cannot be changed, such as a constant, is silently answered as it is.
DVvar* csincu(DVvar* variable);  // ++x
DVvar* csdecu(DVvar* variable);  // --x
DVvar* csuinc(DVvar* variable);  // x++
DVvar* csudec(DVvar* variable);  // x--

}  // namespace dv
