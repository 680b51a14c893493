// The digits of an N field are those of std::to_chars in fixed notation, whichever way they are made.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "builtins/number/rounding.h"
#include "db/drivers/dbfidx/field_codec.h"

namespace dv::test {
namespace {

std::string reference(double x, int decimals) {
  char digits[2 * UINT8_MAX + 128];
  return {digits, std::to_chars(digits, std::end(digits), x, std::chars_format::fixed, decimals).ptr};
}

std::string ours(double x, int decimals) {
  char digits[2 * UINT8_MAX + 128];
  return {digits, fixed_digits(digits, std::end(digits), x, decimals)};
}

TEST(FieldDigits, AreThoseOfFixedNotation) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double cases[] = {0.0,   -0.0,    1e-9,      -1e-9,      0.005,        -0.005,    0.125,        2.5,
                          -2.5,  1234.56, -1234.565, 99.995,     1e15,         -1e15,     0x1p50,       0x1p53 + 2,
                          1e300, 5e-324,  kInfinity, -kInfinity, std::nan(""), 0.1 + 0.2, 4294967295.0, 7.0};
  for (const double x : cases) {
    for (int decimals = 0; decimals <= 20; ++decimals) {
      ASSERT_EQ(ours(x, decimals), reference(x, decimals)) << x << " with " << decimals;
      ASSERT_EQ(ours(cc_round(x, decimals), decimals), reference(cc_round(x, decimals), decimals))
          << x << " rounded to " << decimals;
    }
  }
}

// Rounded, as a field's number is, and as given, across the magnitudes where the two ways meet.
TEST(FieldDigits, AgreeOnRandomNumbers) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 18), places(0, 17);
  for (int i = 0; i < 400000; ++i) {
    const double x = mantissa(random) * std::pow(10.0, exponent(random));
    const int decimals = places(random);
    const double rounded = cc_round(x, decimals);
    ASSERT_EQ(ours(rounded, decimals), reference(rounded, decimals)) << x << " rounded to " << decimals;
    ASSERT_EQ(ours(x, decimals), reference(x, decimals)) << x << " with " << decimals;
  }
}

}  // namespace
}  // namespace dv::test
