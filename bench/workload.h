// The table that both sides of a comparison work on.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace dv::bench {

inline constexpr uint32_t kRecords = 1'000'000;
inline constexpr uint32_t kSeeks = 100'000;
inline constexpr const char* kLinesFile = "lines.txt";

struct Column {
  const char* name;
  const char* type;
  int width;
  int decimals = 0;
};

// With its deletion mark a record has 100 bytes.
inline constexpr Column kCode{"code", "C", 20}, kName{"name", "C", 40}, kCity{"city", "C", 21};
inline constexpr Column kAmount{"amount", "N", 10, 2}, kSince{"since", "D", 8};
inline constexpr std::array kColumns{kCode, kName, kCity, kAmount, kSince};

// The condition that is counted: amount > kLeastAmount .AND. city = kWantedCity.
inline constexpr int kLeastAmount = 1000;
inline constexpr std::string_view kWantedCity = "Port Alder";

// A fixed permutation of the 64-bit numbers that looks random.
constexpr uint64_t scrambled(uint64_t n) {
  n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9;
  n = (n ^ (n >> 27)) * 0x94D049BB133111EB;
  return n ^ (n >> 31);
}

// The key of a record. No two are alike.
inline std::string code_of(uint32_t record) {
  constexpr int kLetters = 26;
  std::string code(kCode.width, ' ');
  uint64_t rest = scrambled(record);
  for (char& letter : code) {
    letter = static_cast<char>('A' + rest % kLetters);
    rest = rest >= kLetters ? rest / kLetters : scrambled(record + rest);
  }
  return code;
}

// Takes a column off the front of a line of the SDF file, without its padding.
inline std::string_view take(std::string_view& line, const Column& column) {
  std::string_view text = line.substr(0, column.width);
  line.remove_prefix(text.size());
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

template <class Number>
Number parsed(std::string_view digits) {
  Number number = 0;
  std::from_chars(digits.begin(), digits.end(), number);
  return number;
}

// The record that the n-th seek looks for.
constexpr uint32_t sought_record(uint32_t n) { return static_cast<uint32_t>(scrambled(~uint64_t{n}) % kRecords) + 1; }

}  // namespace dv::bench
