// What a key means in any of the terminal's menus.
#pragma once

#include <optional>

#include "core/author/value.h"

namespace dv::menu {

// Where an arrow, Tab, Shift+Tab, Home or End leads; nothing for any other key.
std::optional<int> position_after_move(Value menu, int key);

// The selectable item among the first `count` that has this character as its hot key, or else has none and begins with
// it. 0 when there is none, and for a key that is no character.
int position_of_letter(Value menu, int key, int count);

// Sends `select`, which reports what it refuses. True when that item is now current and may be chosen.
bool became_current(Value menu, int position);

}  // namespace dv::menu
