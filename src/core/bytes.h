// Numbers in stored formats: fixed widths and byte orders, whatever the processor's own.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace dv {

// Converts between the processor's order and little-endian order; the conversion is its own inverse.
template <std::integral T>
T little_endian(T value) {
  if constexpr (std::endian::native == std::endian::little) return value;
  uint64_t reversed = 0;
  for (size_t i = 0; i < sizeof(T); ++i) reversed = reversed << 8 | (static_cast<uint64_t>(value) >> 8 * i & 0xFF);
  return static_cast<T>(reversed);
}

// The integer held in sizeof(T) bytes, least significant first: `load_le<uint16_t>(header + 8)`.
template <std::integral T>
T load_le(const void* bytes) {
  T stored;
  std::memcpy(&stored, bytes, sizeof stored);
  return little_endian(stored);
}

// Writes sizeof(T) bytes, least significant first. Name T unless the value has the stored width already.
template <std::integral T>
void store_le(void* bytes, T value) {
  const T stored = little_endian(value);
  std::memcpy(bytes, &stored, sizeof stored);
}

inline int32_t vgsIntelLong(int32_t value) { return little_endian(value); }
inline int16_t vgsIntelShort(int16_t value) { return little_endian(value); }
inline int32_t vgsIntelLong2(int32_t value) { return little_endian(value); }
inline uint16_t vgsIntelShort2(int32_t value) { return little_endian(static_cast<uint16_t>(value)); }

// An IEEE-754 double in 8 bytes, least significant first. Zero has one form: a negative zero loses its sign.
inline double vgs_ieee2double(const void* bytes) {
  const auto value = std::bit_cast<double>(load_le<uint64_t>(bytes));
  return value == 0 ? 0 : value;
}

inline void store_ieee(void* bytes, double value) { store_le(bytes, value == 0 ? 0 : std::bit_cast<uint64_t>(value)); }

inline std::array<unsigned char, sizeof(double)> vgs_double2ieee(double value) {
  std::array<unsigned char, sizeof(double)> bytes;
  store_ieee(bytes.data(), value);
  return bytes;
}

// The digits of `number` in base `from`, read as digits of base `to`. The sign is kept.
constexpr int reread_digits(int number, int from, int to) {
  int64_t result = 0;
  for (int64_t weight = 1; number != 0; number /= from, weight *= to) result += number % from * weight;
  return static_cast<int>(result);
}

// File modes as programs write them: vgsDec2Oct(644) is 0644, and vgsOct2Dec(0644) is 644.
constexpr int vgsDec2Oct(int number) { return reread_digits(number, 10, 8); }
constexpr int vgsOct2Dec(int number) { return reread_digits(number, 8, 10); }

}  // namespace dv
