// What a program has bound to keys: the blocks of SET KEY and ON KEY, and the texts of SET FUNCTION.
#pragma once

#include <cstdint>
#include <string>

#include "core/author/value.h"

namespace dv {

// The bit of `_sstep` that says that there is an ON KEY block.
constexpr uint32_t kOnKeyActive = 0x20;
constexpr int kAnyKey = 0;  // of ON KEY

// The block, as a temporary that keeps it alive while it runs; or NIL.
Value set_key_block(int32_t key);
Value on_key_block(int32_t key);

// The text of the function key with this INKEY code. Empty when it has none, and for any other key.
std::string function_key_text(int32_t key);

}  // namespace dv
