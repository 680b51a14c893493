// Assignment by symbol index. The letters name target and source: v a record, s the variable of a symbol, m the field
// of that name if the current work area has one, else the variable.
#pragma once

#include "core/value/access.h"
#include "core/value/lifetime.h"
#include "core/variable/symbols.h"

namespace dv {

inline DVvar* cpy_var_vs(DVvar* to, int from) { return cpy_var(to, symbol_at(from).value); }
inline DVvar* cpy_var_vm(DVvar* to, int from) { return cpy_var(to, vgs_getvar(from)); }
inline DVvar* cpy_var_mv(int to, DVvar* from) { return cpy_var(vgs_getvar(to), from); }
inline DVvar* cpy_var_mm(int to, int from) { return cpy_var_mv(to, vgs_getvar(from)); }
inline DVvar* cpy_var_ms(int to, int from) { return cpy_var_mv(to, symbol_at(from).value); }
inline DVvar* cpy_var_sv(int to, DVvar* from) { return cpy_var(symbol_at(to).value, from); }
inline DVvar* cpy_var_sm(int to, int from) { return cpy_var_sv(to, vgs_getvar(from)); }
inline DVvar* cpy_var_ss(int to, int from) { return cpy_var_sv(to, symbol_at(from).value); }

inline DVvar* set_cvar_s(int to, const char* text) { return set_cvar(symbol_at(to).value, text); }
inline DVvar* set_cvar_m(int to, const char* text) { return set_cvar(vgs_getvar(to), text); }
inline DVvar* set_dvar_s(int to, int32_t day) { return set_dvar(symbol_at(to).value, day); }
inline DVvar* set_dvar_m(int to, int32_t day) { return set_dvar(vgs_getvar(to), day); }
inline DVvar* set_ivar_s(int to, int32_t n) { return set_ivar(symbol_at(to).value, n); }
inline DVvar* set_ivar_m(int to, int32_t n) { return set_ivar(vgs_getvar(to), n); }
inline DVvar* set_lvar_s(int to, bool state) { return set_lvar(symbol_at(to).value, state); }
inline DVvar* set_lvar_m(int to, bool state) { return set_lvar(vgs_getvar(to), state); }
inline DVvar* set_nvar_s(int to, double x, int decimals) { return set_nvar(symbol_at(to).value, x, decimals); }
inline DVvar* set_nvar_m(int to, double x, int decimals) { return set_nvar(vgs_getvar(to), x, decimals); }

}  // namespace dv
