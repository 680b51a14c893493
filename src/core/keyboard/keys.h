// INKEY codes. A character is its own code, and several editing keys share theirs with a control character.
#pragma once

#include <cstdint>

namespace dv::key {

// clang-format off
enum Code : int32_t {
  none = 0,

  up = 5, down = 24, left = 19, right = 4, page_up = 18, page_down = 3, home = 1, end = 6,
  insert = 22, del = 7, backspace = 8, tab = 9, enter = 13, escape = 27, space = 32,
  shift_tab = 271,

  ctrl_up = 397, ctrl_down = 401, ctrl_left = 26, ctrl_right = 2, ctrl_page_up = 31, ctrl_page_down = 30,
  ctrl_home = 29, ctrl_end = 23, ctrl_insert = 402, ctrl_del = 403, ctrl_backspace = 127, ctrl_tab = 404,
  ctrl_enter = 10,

  alt_up = 408, alt_down = 416, alt_left = 411, alt_right = 413, alt_page_up = 409, alt_page_down = 417,
  alt_home = 407, alt_end = 415, alt_insert = 418, alt_del = 419, alt_backspace = 270, alt_tab = 421,
  alt_enter = 284, alt_escape = 257, alt_space = 425, alt_equals = 387,

  f1 = 28, f2 = -1, f3 = -2, f4 = -3, f5 = -4, f6 = -5, f7 = -6, f8 = -7, f9 = -8, f10 = -9, f11 = -40, f12 = -41,
  shift_f1 = -10, ctrl_f1 = -20, alt_f1 = -30,  // F2 to F10 count down from each

  mouse_move = 1001, left_down = 1002, left_up = 1003, right_down = 1004, right_up = 1005, left_double = 1006,
  right_double = 1007, middle_down = 1008, middle_up = 1009, middle_double = 1010, wheel = 1011,
  wheel_up = 1041, wheel_down = 1051,  // 1, 2 and 3 more with Shift, Ctrl and Alt
  first_mouse = 1001, last_mouse = 1054,
};
// clang-format on

// Added to the code of a mouse button.
constexpr int kMouseShift = 10, kMouseCtrl = 20, kMouseAlt = 30;

// The event mask of INKEY() that lets everything through.
constexpr int kAllEvents = 0xFFFF;

// These take a capital letter.
constexpr int32_t ctrl(char letter) { return letter - 'A' + 1; }
constexpr int32_t alt(char letter) {
  constexpr int32_t kCodes[] = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                                305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};
  return kCodes[letter - 'A'];
}

constexpr bool is_character(int32_t code) { return code > none && code <= UINT8_MAX; }
constexpr bool is_function(int32_t code) { return code < none || code == f1; }
constexpr bool is_mouse(int32_t code) { return code >= first_mouse && code <= last_mouse; }

}  // namespace dv::key
