// @..PROMPT and MENU TO. The prompts gather in an object of the i/o mode's prompt class, which MENU TO runs and ends.
#pragma once

#include "core/author/value.h"

namespace dv {

// The PUBLIC `_oprompt`: that object, or NIL. CLEAR MEMORY takes the variable away, so it is declared again when it is
// missing, and the place is good only until the program's code runs.
Var pending_prompts();

}  // namespace dv
