// The one decimal rounding rule. Whatever prints a number with d decimals shows `cc_round(x, d)`.
#pragma once

#include <cstdint>

#include "core/trace/trace.h"

namespace dv {

inline constexpr TraceBits kTraceRounding = mask3(0x08);

// Halves go away from zero, and negative decimals round to tens, hundreds and so on. Never a negative zero.
double cc_round(double x, int decimals);

// The nearest whole number, held to the 32-bit range.
int32_t cc_round2int(double x);

// Never a negative zero.
double vgsTruncToZero(double x);

// Of the absolute value.
double vgsFracPart(double x);

}  // namespace dv
