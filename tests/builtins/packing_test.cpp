#include "builtins/text/packing.h"

#include <gtest/gtest.h>

#include <random>

#include "builtins/text/lzw.h"

namespace dv {
namespace {

using namespace std::string_literals;

// What a caller that makes a std::string of it gets: "" for damaged data.
std::string unpacked(std::string_view packed) {
  const Unpacking unpacking(packed);
  std::string text(unpacking.length(), '\0');
  unpacking.write(text);
  return text;
}

std::string lzw_decoded(std::string_view payload) {
  std::string text(lzw_decoded_length(payload).value_or(0), '\0');
  return lzw_decode(payload, text) ? text : "";
}

std::string random_text(std::mt19937& random, size_t length, unsigned alphabet) {
  std::string text;
  while (text.size() < length) text += static_cast<char>(random() % alphabet);
  return text;
}

TEST(Packing, WritesTheStoredFormat) {
  EXPECT_EQ(pack_text(std::string(300, 'a') + "yyy\xF4"),
            "\xEF\xEF\x01\xF4\xFF"
            "a\xF4-ayyy\xF4\x01\xF4");
  EXPECT_EQ(pack_text(std::string(26, '\xEF'), PackMethod::run_length, true), "\xEF\xEF\x02\xF4\xEF\x02\xEF\xEF");
  EXPECT_EQ(pack_text("a\0b"s, PackMethod::run_length, true),
            "\xEF\xEF\x02"
            "a\xEF\x01"
            "b");
  // The codes 97, 256, 257 and 258, nine bits each.
  EXPECT_EQ(pack_text("aaaaaaaaaa", PackMethod::lzw), "\xEF\xEF\x03\x30\xC0\x20\x30\x20");
}

TEST(Packing, RoundTripsAcrossDictionaryResets) {
  std::mt19937 random(1);
  const std::string texts[] = {"",
                               "\xEF\xEF",
                               "\xEF\xEF\x01x",
                               random_text(random, 200000, 3),
                               random_text(random, 60000, 27),
                               "\xEF\xEF" + random_text(random, 20000, 256)};
  for (const std::string& text : texts) {
    for (PackMethod method : {PackMethod::run_length, PackMethod::lzw}) {
      const std::string packed = pack_text(text, method);
      EXPECT_EQ(unpacked(packed), text);
      EXPECT_EQ(Unpacking(packed).length(), text.size());
      const std::string escaped = pack_text(text, method, true);
      EXPECT_EQ(escaped.find_first_of("\0\x1A"s), std::string::npos);
      EXPECT_EQ(unpacked(escaped), text);
    }
  }
}

// A few bytes may stand for gigabytes: the length is learnt from them alone, before any of the text is made.
TEST(Packing, TheLengthIsKnownBeforeTheText) {
  const std::string text(1000000, 'a');
  for (PackMethod method : {PackMethod::run_length, PackMethod::lzw}) {
    for (const bool escape : {false, true}) {
      const Unpacking unpacking(pack_text(text, method, escape));
      EXPECT_EQ(unpacking.outcome(), Unpacking::sound);
      EXPECT_EQ(unpacking.length(), text.size());
    }
  }
  const Unpacking plain("plain");
  EXPECT_EQ(plain.outcome(), Unpacking::plain);
  EXPECT_EQ(plain.length(), 5u);
}

TEST(Packing, DamagedDataGivesAnEmptyText) {
  for (const char* damaged : {"\xEF\xEF\x03\xFF\xFF", "\xEF\xEF\x03\x30\xFF\xFF", "\xEF\xEF\x04"}) {
    const Unpacking unpacking(damaged);
    EXPECT_EQ(unpacking.outcome(), Unpacking::damaged);
    EXPECT_EQ(unpacking.length(), 0u);
  }
  EXPECT_EQ(Unpacking("\xEF\xEF\x09").outcome(), Unpacking::unknown_method);

  // The code that fills the dictionary must be a byte. Any other would become the prefix of entry 256: a cycle.
  std::mt19937 random(2);
  std::string payload = lzw_encode(random_text(random, 5000, 256));
  constexpr size_t kBitsBefore = 257 * 9 + 512 * 10 + 1024 * 11 + 2047 * 12;
  constexpr size_t kBitOf256 = kBitsBefore + 3;
  ASSERT_EQ(lzw_decoded(payload).size(), 5000u);
  payload[kBitOf256 / 8] |= 0x80 >> kBitOf256 % 8;
  EXPECT_EQ(lzw_decoded_length(payload), std::nullopt);
  std::string text(5000, '\0');
  EXPECT_FALSE(lzw_decode(payload, text));
}

}  // namespace
}  // namespace dv
