// Computing with numbers, and choosing among values. None of these built-ins raises an error.
#include <cmath>
#include <functional>

#include "builtins/number/number_text.h"
#include "builtins/number/rounding.h"
#include "core/runtime.h"

namespace dv {
namespace {

bool fits_integer(double x) { return x >= INT32_MIN && x <= INT32_MAX; }

bool is_ordered(Value value) { return value.is_numeric_or_logical() || value.is_date() || value.is_text(); }

// The earliest argument that no later one of its kind beats.
template <class Beats>
Value winner(Args args, Beats beats) {
  Value best;
  for (Value rival : args) {
    if (is_ordered(best) ? same_family(best.type(), rival.type()) && beats(rival, best) : is_ordered(rival)) {
      best = rival;
    }
  }
  return best;
}

// A number beyond the integers gives its low 32 bits, as in a 32-bit register.
std::optional<int32_t> bits_of(Value value) {
  if (value.is_numeric()) return low_32_bits(value.number());
  return parse_hex(value.text_or(""));
}

template <class Combine>
Value combined_bits(Args args, Combine combine) {
  std::optional<int32_t> result;
  for (Value argument : args) {
    const auto bits = bits_of(argument);
    if (!bits) return vgs_nil;
    result = result ? combine(*result, *bits) : *bits;
  }
  return result ? Value(*result) : Value();
}

}  // namespace

// ABS(n): the absolute value, of the same kind.
DV_PURE_BUILTIN(abs) {
  if (is_integer(args[0].type())) return std::abs(int64_t{args.integer(0)});
  if (!args.is_numeric(0)) return vgs_zero;
  return make_number(std::fabs(args.number(0)), args[0]->dec);
}

// INT(n): cut toward zero.
DV_PURE_BUILTIN(int) {
  if (is_integer(args[0].type())) return args[0];
  const double x = args.number_or(0, 0);
  return fits_integer(x) ? Value(static_cast<int32_t>(x)) : make_number(vgsTruncToZero(x), 0);
}

// ROUND(n, [nDecimals])
DV_PURE_BUILTIN(round) {
  if (!args.is_numeric(0)) return make_number(0, 0);
  const int decimals = args.integer_or(1, 0);
  return make_number(cc_round(args.number(0), decimals), std::clamp(decimals, 0, UINT8_MAX));
}

// NUM2INT(n): the nearest integer, or 0 when there is none.
DV_PURE_BUILTIN(num2int) {
  const double x = args.number_or(0, 0);
  return fits_integer(x) ? static_cast<int32_t>(x + std::copysign(0.5, x)) : 0;
}

// LOG(n): the natural logarithm, or 0 when there is none.
DV_PURE_BUILTIN(log) {
  const double x = args.number_or(0, 0);
  return x > 0 ? make_number(std::log(x)) : Value(vgs_zero);
}

// MAX(x1, x2, ...): the first argument that has an order decides which kind takes part.
DV_PURE_BUILTIN(max) { return winner(args, std::greater<Value>()); }

// MIN(x1, x2, ...)
DV_PURE_BUILTIN(min) { return winner(args, std::less<Value>()); }

// MINMAX(xLow, x, xHigh): x held to the range.
DV_PURE_BUILTIN(minmax) {
  if (args.count() < 3) return vgs_nil;
  const Value low = args[0], value = args[1], high = args[2];
  if (!is_ordered(low)) return value;
  if (!is_ordered(value) || (same_family(value.type(), low.type()) && value < low)) return low;
  return same_family(value.type(), high.type()) && value > high ? high : value;
}

// BINAND(x1, x2, ...): of numbers and hexadecimal texts.
DV_PURE_BUILTIN(binand) { return combined_bits(args, std::bit_and<int32_t>()); }

// BINXOR(x1, x2, ...)
DV_PURE_BUILTIN(binxor) { return combined_bits(args, std::bit_xor<int32_t>()); }

}  // namespace dv
