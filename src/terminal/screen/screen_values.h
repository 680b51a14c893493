// Values of type S. Each owns one window, which goes with it: assignment and release reach `cpyscrvar` and `delscrvar`
// through the standard i/o object.
#pragma once

#include <initializer_list>

#include "core/author/value.h"
#include "terminal/cells/cell_window.h"

namespace dv {

// Null for any other value.
CellWindow* window_of(Value value);

// A temporary.
Value new_svar(CellWindow window);
// Releases what the variable held. A field stays as it is. `vgs_errval` when the variable refuses.
Value set_svar(Var variable, CellWindow window);
inline Value set_Svar(Var variable, const CellWindow& window) { return set_svar(variable, window); }

// For native code in a compiled procedure. They copy the window, and do nothing outside terminal mode.
Value _DVretwin(const CellWindow& window);
// Stores into a parameter of the current call, or into the element of it that the subscripts reach; all count from 1.
bool _storscw(const CellWindow& window, int parameter, std::initializer_list<int> subscripts = {});

// `target` is empty, and already of type S.
void cpyscrvar(DVvar* target, Value source);
void delscrvar(DVvar* variable);

}  // namespace dv
