// The number of an N or F field: the fast reading of the usual bytes gives exactly what the general reading gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/text/text.h"
#include "db/drivers/dbfidx/field_codec.h"

namespace dv::test {
namespace {

using namespace std::string_view_literals;

// Bit for bit, so that -0 and +0 differ.
void expect_same_as_general(std::string_view bytes) {
  ASSERT_EQ(std::bit_cast<uint64_t>(field_number(bytes)), std::bit_cast<uint64_t>(vgs_atodn(bytes)))
      << '"' << bytes << "\" reads " << field_number(bytes) << ", not " << vgs_atodn(bytes);
}

TEST(FieldNumber, ReadsFieldsAsTheGeneralReadingDoes) {
  struct Case {
    std::string_view bytes;
    bool plain;  // read by the fast layer
  };
  const Case cases[] = {
      {"   1234.56", true},
      {"  -1234.56", true},
      {"      0.00", true},
      {"     -0.00", true},  // no negative zero
      {"         7", true},
      {"", true},
      {"          ", true},
      {"-", true},
      {".", true},
      {"-.", true},
      {"12.", true},
      {"  .5", true},
      {"   0.1", true},
      {"   0.3", true},
      {"9007199254740992", true},  // 2^53, the largest exact significand
      {"900719925474099.2", true},
      {"0.0000000000000000000001", true},  // 22 decimals
      {"1234567890.123456", true},
      {"9007199254740993", false},  // 2^53 + 1 rounds
      {"9007199254740993.0", false},
      {"123456789012345678", false},
      {"1234567890123456789", false},
      {"12345678901234567890123", false},  // overflows 64 bits
      {"0000000000000000000000001", true},
      {"0.0000000000000000000000", true},
      {"-.0000000000000000000012", true},
      {"1.0000000000000000000001", false},   // 23 significant digits
      {"0.00000000000000000000001", false},  // 23 decimals
      {"0.12345678901234567", false},
      {"4503599627370495.5", false},
      {"  12  ", false},
      {"\t12", false},
      {"+5", false},
      {"1e5", false},
      {"-1.5E-3", false},
      {"1.7976931348623157e308", false},
      {"1e400", false},
      {"-1e400", false},
      {"1-2", false},
      {"12a", false},
      {"--1", false},
      {"- 1", false},
      {"1.2.3", false},
      {"*******", false},  // a number too wide for its field
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plain_field_number(c.bytes).has_value(), c.plain) << '"' << c.bytes << '"';
    expect_same_as_general(c.bytes);
  }
}

// Numbers written as fields are written, and bytes from other programs or from damage.
TEST(FieldNumber, AgreesWithTheGeneralReadingOnRandomFields) {
  std::mt19937_64 random(22);
  std::uniform_int_distribution<int> width(1, 30), decimals(0, 24), digit_count(1, 19), pick(0, 99);
  std::uniform_int_distribution<uint64_t> any;
  constexpr std::string_view kAlphabet = "  0123456789.-+eE\t";
  std::uniform_int_distribution<size_t> letter(0, kAlphabet.size() - 1);
  int plain = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    std::string bytes;
    if (pick(random) < 80) {
      // "%*.*f" of a number of up to 19 significant digits, as an N field holds it.
      const int places = decimals(random);
      const uint64_t significand = any(random) % static_cast<uint64_t>(std::pow(10.0, digit_count(random)));
      const double x = (pick(random) < 30 ? -1.0 : 1.0) * static_cast<double>(significand) / std::pow(10.0, places);
      char text[128];
      bytes.assign(text, std::snprintf(text, sizeof text, "%*.*f", width(random), places, x));
    } else {
      for (int n = width(random); n > 0; --n) bytes += kAlphabet[letter(random)];
    }
    plain += plain_field_number(bytes).has_value();
    expect_same_as_general(bytes);
  }
  EXPECT_GT(plain, 500'000);  // the fast layer took most of them
}

// The reading of a field with decimals, whose layer takes the bytes with the point where they put it.
void expect_same_with_decimals(std::string_view bytes, size_t decimals) {
  ASSERT_EQ(std::bit_cast<uint64_t>(field_number(bytes, decimals)), std::bit_cast<uint64_t>(vgs_atodn(bytes)))
      << '"' << bytes << "\" with " << decimals << " decimals reads " << field_number(bytes, decimals) << ", not "
      << vgs_atodn(bytes);
}

TEST(FieldNumber, ReadsFieldsWithDecimalsAsTheGeneralReadingDoes) {
  struct Case {
    std::string_view bytes;
    size_t decimals;
    bool written;  // read by the layer for written numbers
  };
  const Case cases[] = {
      {"   1234.56", 2, true},
      {"  -1234.56", 2, true},
      {"     -0.00", 2, true},  // no negative zero
      {"      0.00", 2, true},
      {"     -.50", 2, true},
      {"       .5", 1, true},
      {"-12.50", 2, true},
      {"9007199254740.992", 3, true},  // 2^53
      {"9007199254740.993", 3, false},
      {"999999999999999.9999", 4, false},  // more than 2^53
      {"1234567890123456.789", 3, false},
      {"1.0000000000000000001", 19, false},  // wider than 20 bytes
      {"   1234.56", 1, false},              // the point elsewhere
      {"   1234.56", 3, false},
      {"   123456", 2, false},
      {"   1234.5 ", 2, false},
      {"   12 4.56", 2, false},
      {"  - 123.45", 2, false},
      {" --123.45", 2, false},
      {"   +123.45", 2, false},
      {"   1234.-6", 2, false},
      {"   1234.5a", 2, false},
      {"       .  ", 2, false},
      {"          ", 2, false},
      {"******.**", 2, false},
      {"      1234", 0, false},  // no decimals
      {"12345678.5", 1, true},   // a whole part of eight bytes
      {"1.12345678", 8, true},   // eight decimals
      {".1234567", 7, true},
      {"123456789.5", 1, true},  // a whole part of nine bytes
      {"   1234. 6", 2, false},
      {"  1 234.56", 2, false},
      {"   -1234.5", 1, true},
      {"  12-34.56", 2, false},
      {"   12:4.56", 2, false},
      {"   12/4.56", 2, false},
      {".5", 1, true},
      {".", 1, false},
      {"12", 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written_field_number(c.bytes, c.decimals).has_value(), c.written) << '"' << c.bytes << '"';
    expect_same_with_decimals(c.bytes, c.decimals);
  }
}

TEST(FieldNumber, AgreesWithTheGeneralReadingOnRandomFieldsWithDecimals) {
  std::mt19937_64 random(36);
  std::uniform_int_distribution<int> width(2, 24), digit_count(1, 19), pick(0, 99);
  std::uniform_int_distribution<uint64_t> any;
  constexpr std::string_view kAlphabet = "  0123456789.-+eE\t";
  std::uniform_int_distribution<size_t> letter(0, kAlphabet.size() - 1);
  int written = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const int field_width = width(random);
    const auto places = static_cast<size_t>(std::uniform_int_distribution<int>(0, field_width - 1)(random));
    const uint64_t significand = any(random) % static_cast<uint64_t>(std::pow(10.0, digit_count(random)));
    const double x = (pick(random) < 30 ? -1.0 : 1.0) * static_cast<double>(significand) / std::pow(10.0, places);
    char text[128];
    std::string bytes(text, std::snprintf(text, sizeof text, "%*.*f", field_width, static_cast<int>(places), x));
    // Some are damaged, some have too many digits for their field.
    if (pick(random) < 20)
      bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)] = kAlphabet[letter(random)];
    written += written_field_number(bytes, places).has_value();
    expect_same_with_decimals(bytes, places);
  }
  EXPECT_GT(written, 300'000);
}

// The layer that reads eight bytes at once answers what the layer of bytes behind it answers, bit for bit.
void expect_words_as_written(std::string_view bytes, size_t decimals) {
  const std::optional<double> words = word_field_number(bytes, decimals);
  expect_same_with_decimals(bytes, decimals);
  if (!words) return;
  const std::optional<double> written = written_field_number(bytes, decimals);
  ASSERT_TRUE(written) << '"' << bytes << "\" with " << decimals << " decimals";
  ASSERT_EQ(std::bit_cast<uint64_t>(*words), std::bit_cast<uint64_t>(*written))
      << '"' << bytes << "\" with " << decimals << " decimals reads " << *words << ", not " << *written;
}

TEST(FieldNumber, ReadsTheLastEightBytesAtOnceAsTheLayerBehindDoes) {
  struct Case {
    std::string_view bytes;
    size_t decimals;
    bool words;  // read by the layer that takes eight bytes at once
  };
  const Case cases[] = {
      {"   1234.56", 2, true},
      {"  -1234.56", 2, true},
      {"-12345.6", 1, true},      // no blank before the minus
      {"  -123456.7", 1, false},  // more than the last eight bytes
      {"-1234567.89", 2, false},
      {"  12345678.90", 2, false},
      {"     -0.00", 2, true},  // no negative zero
      {"      0.00", 2, true},
      {"   0001.50", 2, true},  // leading zeros
      {"  -00001.5", 1, true},
      {"     -.50", 2, true},  // no digit before the point
      {"       .5", 1, true},
      {"      .", 0, false},
      {"1.234567", 6, true},
      {"  .1234567", 7, true},  // seven decimals
      {"1.2345678", 7, false},
      {"  .12345678", 8, false},
      {"  9007199.254740992", 9, false},
      {"12345678901234567.89", 2, false},  // 19 digits
      {"-1234567890123456.78", 2, false},
      {"1234567890123456.789", 3, false},
      {"       123", 0, false},
      {"123456.7", 1, true},                // eight bytes
      {"12345.7", 1, false},                // seven
      {"           1234.567", 3, true},     // in 19 bytes
      {"            1234.567", 3, true},    // in 20 bytes
      {"             1234.567", 3, false},  // in 21 bytes
      {"  x         1234.567", 3, false},
      {"           x1234.567", 3, false},
      {"   1234.56", 1, false},  // the point elsewhere
      {"   1234.56", 3, false},
      {"   1234,56", 2, false},
      {"   12 4.56", 2, false},  // blanks inside
      {"   1234. 6", 2, false},
      {"   1234.5 ", 2, false},
      {"  1 234.56", 2, false},
      {"1       .00", 2, false},
      {"  - 123.45", 2, false},
      {"  -  12.45", 2, false},
      {" --123.45", 2, false},
      {"  -123-.45", 2, false},
      {"   +123.45", 2, false},
      {"  +-123.45", 2, false},
      {"   1234.-6", 2, false},
      {"   12.4.56", 2, false},  // several points
      {"   1..4.56", 2, false},
      {"        -.  ", 2, false},  // no digits
      {"          -.", 0, false},
      {"        -.--", 2, false},
      {"          ", 2, false},  // all blanks
      {"       .  ", 2, false},
      {"         -", 0, false},  // a minus alone
      {"       -.00", 2, true},
      {"  0-123.45", 2, false},
      {"  -0123.45", 2, true},
      {"   12:4.56", 2, false},  // the bytes on either side of the digits
      {"   12/4.56", 2, false},
      {"   12\2004.56", 2, false},  // 0x80 and 0xB0 amid the digits
      {"   12\2604.56", 2, false},
      {"   1234.5\xb9", 2, false},
      {"\0\0\0\0\0\0\0.00"sv, 2, false},
      {"\t  1234.56", 2, false},
      {"******.**", 2, false},  // too wide for its field
      {"20261230", 2, false},   // other kinds of fields
      {"T       ", 1, false},
      {"\x01\x00\x00\x00\x00\x00\x00\x00"sv, 1, false},
      {"\x00\x00\x00\x00\x00\x00\xf0\x3f"sv, 3, false},
      {"1234.1e+5", 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(word_field_number(c.bytes, c.decimals).has_value(), c.words) << '"' << c.bytes << '"';
    expect_words_as_written(c.bytes, c.decimals);
  }
}

// Fields of every width and number of decimals, written and then damaged, and bytes of no pattern at all.
TEST(FieldNumber, ReadsTheLastEightBytesOfRandomFieldsAsTheLayerBehindDoes) {
  std::mt19937_64 random(58);
  std::uniform_int_distribution<int> width(1, 20), digit_count(0, 19), pick(0, 99);
  std::uniform_int_distribution<uint64_t> any;
  constexpr std::string_view kAlphabet = "   0123456789.-+eE\t\0*T\xb0\x80"sv;
  std::uniform_int_distribution<size_t> letter(0, kAlphabet.size() - 1);
  int words = 0;
  for (int i = 0; i < 400'000; ++i) {
    const int field_width = width(random);
    const auto places = static_cast<size_t>(std::uniform_int_distribution<int>(0, std::min(field_width, 15))(random));
    std::string bytes;
    if (pick(random) < 85) {
      const int digits = digit_count(random);
      const uint64_t significand = digits == 0 ? 0 : any(random) % static_cast<uint64_t>(std::pow(10.0, digits));
      const double x = (pick(random) < 30 ? -1.0 : 1.0) * static_cast<double>(significand) / std::pow(10.0, places);
      char text[128];
      bytes.assign(text, std::snprintf(text, sizeof text, "%*.*f", field_width, static_cast<int>(places), x));
      for (int damage = pick(random) < 25 ? 1 + pick(random) % 3 : 0; damage > 0; --damage)
        bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)] = kAlphabet[letter(random)];
    } else {
      for (int n = field_width; n > 0; --n) bytes += kAlphabet[letter(random)];
    }
    words += word_field_number(bytes, places).has_value();
    expect_words_as_written(bytes, places);
  }
  EXPECT_GT(words, 25'000);
}

}  // namespace
}  // namespace dv::test
