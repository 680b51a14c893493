// The message boxes of GUI mode: the toolkit's message dialog with the settings that their parent keeps.
#include "core/global_setting_ids.h"
#include "core/runtime.h"
#include "gui/classes/support/choice.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/dialogs.h"
#include "io/base/font.h"
#include "io/base/io_mode.h"
#include "io/base/members.h"
#include "io/console/message_box.h"

namespace dv::message_box {
namespace {

constexpr Ivar kFont{"_ofont"}, kDefaultButton{"_ndefbutt"};
constexpr int kMostButtons = 3;
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kOwnText = -1;  // a button code of the dialog: the text given for it

constexpr Ivar kItems{"_aitems"};

ListBoxChoice list_box_of(Value self) {
  return {.icon = self[kIconType].integer_or(0),
          .text = std::string(self[kText].text_or("")),
          .caption = std::string(self[kTitle].text_or("")),
          .buttons = texts_of(self[kButtons]),
          .font = toolkit_font(self[kFont]),
          .default_button = self[kDefaultButton].integer_or(1)};
}

// exec([nTimeout]): the number of the button chosen, or 0 when the box was closed or its time ran out.
Value exec(Method& m) {
  if (m.args.number_or(1, -1) >= 0) put(m.self, "timeout", m.args[1]);
  const Value buttons = m.self[kButtons];
  std::string texts[kMostButtons];
  int codes[kMostButtons] = {};
  for (int i = 0; i < std::min(buttons.size(), kMostButtons); ++i) {
    texts[i] = buttons[i + 1].text_or("");
    codes[i] = kOwnText;
  }
  const std::string text(m.self[kText].text_or("")), caption(m.self[kTitle].text_or(""));
  const std::string picture(m.self[kImage].text_or(""));
  const int timeout_ms = static_cast<int>(m.self[kTimeout].number_or(0) * kMillisecondsPerSecond);
  return DVGUImessageBox(m.self[kIconType].integer_or(0), 0, text.c_str(), caption.c_str(), codes[0], codes[1],
                         codes[2], texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), toolkit_font(m.self[kFont]),
                         m.self[kDefaultButton].integer_or(1), 1, timeout_ms, picture.c_str());
}

// init(...): nothing more is built where a GUI box may not be made now.
void init(Method& m) {
  if (!may_instantiate("_gMessageBox")) return;
  m.super_with("init", m.args.from(1).first(8));
}

struct ReadyMade {
  BoxType type;
  const char* default_text;
  int colours;
  bool takes_caption = true;
};
constexpr ReadyMade kPlain{kTextBox, "Text ...", gset::text_box_colors};
constexpr ReadyMade kError{kErrorBox, "Error ...", gset::error_box_colors, false};
constexpr ReadyMade kInfo{kInfoBox, "Info ...", gset::info_box_colors};
constexpr ReadyMade kWarning{kWarningBox, "Warning ...", gset::warning_box_colors};

// init([oOwner], [cCaption], [cText]), or without a caption init([oOwner], [cText])
template <const ReadyMade& box>
void init_ready_made(Method& m) {
  if (!may_instantiate("_gMessageBox")) return;
  const Value text = m.args[box.takes_caption ? 3 : 2];
  m.super("init");
  m.self[kButtons] = array_of("Ok");
  put(m.self, "boxtype", box.type);
  put(m.self, "boxtext", text.is_empty() ? box.default_text : text);
  if (box.takes_caption) put(m.self, "caption", m.args[2].is_empty() ? "" : m.args[2]);
  set_default_looks(m.self, box.colours);
}

// exec([nTimeout]): the message list box, with a line for each text of `items`; the number of the button, or 0.
Value exec_list(Method& m) {
  ListBoxChoice choice = list_box_of(m.self);
  for (const Value item : m.self[kItems].elements()) {
    if (item.is_text()) choice.lines.emplace_back(item.text());
  }
  return choose_in_list_box(choice);
}

// init([cText], [aItems], [xButtons], [cCaption], [nType])
void init_list(Method& m) {
  if (!may_instantiate("gMsgListBox")) return;
  m.super("init", m.args[1], m.args[5], m.args[3], Value(), m.args[4]);
  if (m.args[2].is_array()) m.self[kItems] = m.args[2];
}

}  // namespace

DV_CLASS(_gMessageBox, _gmessageb) {
  c.parent("_bMessageBoxx")
      .public_name("messagebox")
      .variable(kFont)
      .variable(kDefaultButton, Type::integer, 1)
      .method("init", init, 8)
      .method("exec", exec, 1)
      .property("font", silent(kFont, kGuiFontOrNil))
      .property("defbutton", silent(kDefaultButton, at_least(1)));
}

DV_CLASS(_gTextBox, _gtextboxn) {
  c.parent("_gMessageBox").public_name("textbox").method("init", init_ready_made<kPlain>, 3);
}

DV_CLASS(_gErrorBox, _gerrorbox) {
  c.parent("_gMessageBox").public_name("errorbox").method("init", init_ready_made<kError>, 2);
}

DV_CLASS(_gInfoBox, _ginfoboxn) {
  c.parent("_gMessageBox").public_name("infobox").method("init", init_ready_made<kInfo>, 3);
}

DV_CLASS(_gWarningBox, _gwarningb) {
  c.parent("_gMessageBox").public_name("warningbox").method("init", init_ready_made<kWarning>, 3);
}

DV_CLASS(gMsgListBox, gmsglistbo) {
  c.parent("_gMessageBox")
      .public_name("msglistbox")
      .variable(kItems, Type::array)
      .method("init", init_list, 5)
      .method("exec", exec_list, 1)
      .property("items", silent(kItems, only(Type::array)));
}

}  // namespace dv::message_box
