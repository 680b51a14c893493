// The operators of operators.h with one operand a literal, which then needs no record. In a name `u` is a value, `c` a
// text, `n` a number and `l` a logical. `decimals` counts the digits written after the literal's point.
#pragma once

#include <string_view>

#include "core/value/record.h"

namespace dv {

DVvar* csuaddc(DVvar* left, std::string_view right, bool in_place);
DVvar* cscaddu(std::string_view left, DVvar* right);
DVvar* csnaddu(double x, int decimals, DVvar* v, bool in_place);
DVvar* csusubn(DVvar* v, double x, int decimals, bool in_place);
DVvar* csnsubu(double x, int decimals, DVvar* v);
DVvar* csnmulu(double x, int decimals, DVvar* v, bool in_place);  // `decimals` may be kDefaultDecimals
DVvar* csudivn(DVvar* v, double x, bool in_place);
DVvar* csndivu(double x, DVvar* v);
DVvar* csumodn(DVvar* v, double x, bool in_place);

DVvar* csuequc(DVvar* v, std::string_view text);   // v = text
DVvar* csuneqc(DVvar* v, std::string_view text);   // v # text
DVvar* csugtc(DVvar* v, std::string_view text);    // v > text
DVvar* csceequu(std::string_view text, DVvar* v);  // text == v
DVvar* cscinu(std::string_view text, DVvar* v);    // text $ v
DVvar* csucontc(DVvar* v, std::string_view text);  // v $ text
DVvar* cslequ(bool state, DVvar* v);               // state = v

// x OP v. After a refusal the plain forms answer `vgs_errval`, the `_i` and `_d` forms .F.
DVvar* csnequ(double x, DVvar* v);   // #
DVvar* csnequu(double x, DVvar* v);  // =
DVvar* csngequ(double x, DVvar* v);
DVvar* csngtu(double x, DVvar* v);
DVvar* csnlequ(double x, DVvar* v);
DVvar* csnltu(double x, DVvar* v);

inline DVvar* false_if_refused(DVvar* answer) { return answer == vgs_errval ? vgs_false : answer; }

inline DVvar* csnequ_d(double x, DVvar* v) { return false_if_refused(csnequ(x, v)); }
inline DVvar* csnequu_d(double x, DVvar* v) { return false_if_refused(csnequu(x, v)); }
inline DVvar* csngequ_d(double x, DVvar* v) { return false_if_refused(csngequ(x, v)); }
inline DVvar* csngtu_d(double x, DVvar* v) { return false_if_refused(csngtu(x, v)); }
inline DVvar* csnlequ_d(double x, DVvar* v) { return false_if_refused(csnlequ(x, v)); }
inline DVvar* csnltu_d(double x, DVvar* v) { return false_if_refused(csnltu(x, v)); }

// A double holds every 32-bit integer exactly.
inline DVvar* csnequ_i(int32_t n, DVvar* v) { return csnequ_d(n, v); }
inline DVvar* csnequu_i(int32_t n, DVvar* v) { return csnequu_d(n, v); }
inline DVvar* csngequ_i(int32_t n, DVvar* v) { return csngequ_d(n, v); }
inline DVvar* csngtu_i(int32_t n, DVvar* v) { return csngtu_d(n, v); }
inline DVvar* csnlequ_i(int32_t n, DVvar* v) { return csnlequ_d(n, v); }
inline DVvar* csnltu_i(int32_t n, DVvar* v) { return csnltu_d(n, v); }

}  // namespace dv
