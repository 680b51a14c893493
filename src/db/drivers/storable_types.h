// The values that a field stores, by type letter: one list for the built-in FIELDPUT, the driver's message and the
// layers in front of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/value/record.h"

namespace dv {

// Texts, numbers, logicals and dates, and last a screen region, which the message `fieldput` takes for a V field and
// the built-in FIELDPUT passes over, as it does any other value.
inline constexpr std::string_view kStorableTypes = "CEMVNFIiLDS";
inline constexpr std::string_view kFieldputTypes = kStorableTypes.substr(0, kStorableTypes.size() - 1);

// The same as a table by type letter, for the checks that every field put asks.
class TypeSet {
 public:
  explicit constexpr TypeSet(std::string_view letters) {
    for (const char type : letters) members_[static_cast<uint8_t>(type)] = true;
  }
  constexpr bool has(Type type) const { return members_[static_cast<uint8_t>(letter(type))]; }

 private:
  std::array<bool, UINT8_MAX + 1> members_{};
};
inline constexpr TypeSet kStorable{kStorableTypes}, kTakenByFieldput{kFieldputTypes};

}  // namespace dv
