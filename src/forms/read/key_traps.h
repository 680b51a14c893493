// Running what a program has bound to a key: a SET KEY block, an ON KEY block or a function key's text.
#pragma once

#include "core/author/value.h"

namespace dv {

constexpr int kKeyboardEvents = 128;  // an event mask of INKEY()

// The answers of _SETKEYEVAL().
enum class KeyTrap { function_key_text = -1, none = 0, set_key = 1, on_key = 2, any_key = 3 };

// Runs the key's block, or puts its text into the type-ahead buffer.
KeyTrap vgsSetKeyEval(int key, bool function_keys);

// GETDOSETKEY(): the block sees what was typed so far in the variable, and the Get then shows what the block left
// there.
void run_key_block_in_get(Value block, Value object);

}  // namespace dv
