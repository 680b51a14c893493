// The message list box of the GUI layer, run for one answer: a button for each text and a list of lines below the
// text. It takes any number of buttons, where the toolkit's message box has room for three.
#pragma once

#include <string>
#include <vector>

#include "core/runtime.h"

class QFont;

namespace dv {

struct ListBoxChoice {
  int icon = 0;  // 1 information, 2 warning, 3 critical, else none
  std::string text, caption;
  std::vector<std::string> buttons, lines;
  QFont* font = nullptr;  // null: the application's
  int default_button = 1;
};

// The number of the button chosen, from 1, or 0 when the box was closed without one.
int choose_in_list_box(const ListBoxChoice& choice);

// The texts of an xBase array, "" for an element that is none.
std::vector<std::string> texts_of(Value array);

}  // namespace dv
