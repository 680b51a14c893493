// Native values out of records and into them.
#pragma once

#include "core/value/record.h"

namespace dv {

constexpr int kDefaultDecimals = -1;  // those of SET DECIMALS

// A record of another type raises error 317 and gives null, 0 or false.
char* vgsCharPtr(DVvar* v);
int32_t vgsGetInt(DVvar* v);
inline int32_t vgsGetLong(DVvar* v) { return vgsGetInt(v); }
double vgsGetDouble(DVvar* v);
bool vgsGetLogical(DVvar* v);
// Whether a condition's answer holds: a logical .T., or a number that is not 0. Anything else, silently, does not.
inline bool holds_true(DVvar* v) {
  return v->VAR_TYPE == Type::logical ? v->payload.integer != 0 : is_numeric(v->VAR_TYPE) && vgsGetLogical(v);
}

// Toward zero, and beyond the range at its nearer end (NaN gives 0). Defined for every double, unlike a cast.
int32_t truncate_to_int(double x);
// Toward zero, keeping the low 32 bits, as a bit pattern is read (0 from 2^63 on, and for NaN).
int32_t low_32_bits(double x);
// A number from a program held to [low, high] before any arithmetic is done with it, toward zero within: whatever came
// in (an infinity, a value past the integers, -0), a few of what comes out can be added and subtracted without
// overflow. NaN, which names no amount, gives `not_a_number`.
int32_t held_to(double x, int32_t low, int32_t high, int32_t not_a_number);

// Records that own nothing, to copy from: what cre_tmpint and cre_tmpnum put in the temporary.
inline DVvar integer_record(int32_t n) {
  return {.VAR_TYPE = Type::integer, .len = kNoWidth, .payload = {.integer = n}};
}
DVvar number_record(double x, int decimals = kDefaultDecimals);

// New temporaries.
DVvar* cre_tmpchr(const char* text);  // borrows the text, which must outlive the record
DVvar* cre_tmptext(std::string_view text);
DVvar* cre_tmpdate(int32_t day);
DVvar* cre_tmpint(int32_t n);
DVvar* cre_tmpuint(uint32_t n);
DVvar* cre_tmplog(bool state);
DVvar* cre_tmpnum(double x, int decimals = kDefaultDecimals);

// Setters assign as `cpy_var` does, fields and fixed types included, and answer the target or `vgs_errval`.
DVvar* SET_VAR_CHR(DVvar* target, std::string_view text);
DVvar* set_cvar(DVvar* target, const char* text);  // borrows the text
DVvar* set_dvar(DVvar* target, int32_t day);
DVvar* set_ivar(DVvar* target, int32_t n);
DVvar* set_uvar(DVvar* target, uint32_t n);
DVvar* set_lvar(DVvar* target, bool state);
DVvar* set_nvar(DVvar* target, double x, int decimals = kDefaultDecimals);
DVvar* set_pvar(DVvar* target, void* pointer);

// Makes the text of `v` its own and `length` characters long, for writing in place, and answers its characters.
// What fits is kept; what is added is not initialised. Repeated growth is amortised. `v` holds a text or nothing, and
// is neither a constant nor a field. Null, with `v` unchanged, after error 319 or 301. Texts are at most kMaxText
// long; what an expression from a file makes also comes out of its budget (core/value/budget.h), before it is made.
char* resize_text(DVvar* v, size_t length);

// The test behind EMPTY().
enum class Emptiness { no_rule = -1, filled = 0, empty = 1 };
Emptiness vgsIsEmpty(const DVvar* v);

}  // namespace dv
