#pragma once

namespace dv {

// How a reader left its object: the `exitstate` of everything that READ drives. Any other number counts as `stay`.
enum class ExitState : int {
  unread = -9,     // a control that no READ is reading: it is run by itself
  executing = -1,  // while an object runs its own modal loop
  stay = 0,
  up = 1,
  down = 2,
  top = 3,
  bottom = 4,
  enter = 5,  // down, but past the last object it ends the READ
  write = 6,
  escape = 7,
  refused = 8,  // the object could not be entered: the last move is made again
  mouse = 9,    // a click outside the object; the reader replaces it before it returns
};

}  // namespace dv
