#include "gui/classes/support/choice.h"

#include <algorithm>

#include "gui/layer/flat/dialogs.h"

namespace dv {
namespace {

constexpr size_t kMadeWith = 3;  // the buttons that the box is made with; the others are added to it
constexpr int kOwnText = -1;     // a button code of the box: the text given for it

}  // namespace

int choose_in_list_box(const ListBoxChoice& choice) {
  std::string names[kMadeWith];
  int codes[kMadeWith] = {};
  for (size_t i = 0; i < std::min(choice.buttons.size(), kMadeWith); ++i) {
    names[i] = choice.buttons[i];
    codes[i] = kOwnText;
  }
  DvGuiMsgListBox* box =
      DvGuiMsgListBox_Create(choice.icon, choice.text.c_str(), choice.caption.c_str(), codes[0], codes[1], codes[2],
                             names[0].c_str(), names[1].c_str(), names[2].c_str(), choice.font, choice.default_button);
  for (size_t i = kMadeWith; i < choice.buttons.size(); ++i) {
    DvGuiMsgListBox_AddButton(box, choice.buttons[i].c_str(), static_cast<int>(i + 1));
  }
  for (const std::string& line : choice.lines) DvGuiMsgListBox_AddItem(box, line.c_str());
  const int chosen = DvGuiMsgListBox_Exec(box);
  DvGuiMsgListBox_Delete(box);
  return chosen;
}

std::vector<std::string> texts_of(Value array) {
  std::vector<std::string> texts;
  for (const Value element : array.elements()) texts.emplace_back(element.text_or(""));
  return texts;
}

}  // namespace dv
