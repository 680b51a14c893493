// The protocol between ACHOICE() and its user function, which the list-box choice and the classic choice share.
#pragma once

namespace dv::choice {

// What the user function is told: why it is called.
enum class Mode : int { idle = 0, top_hit = 1, bottom_hit = 2, exception = 3, nothing_selectable = 4 };

// What it answers. The list-box choice also takes a negative number as the item to make current.
enum Answer : int { kAbandon = 0, kChoose = 1, kGoOn = 2, kSearch = 3 };

}  // namespace dv::choice
