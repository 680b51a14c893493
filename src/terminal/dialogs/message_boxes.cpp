// The message boxes of terminal mode. Their parent keeps the settings, and the alert shows them.
#include "core/global_setting_ids.h"
#include "core/runtime.h"
#include "io/console/colour/color_string.h"
#include "io/console/message_box.h"

namespace dv::message_box {
namespace {

// The text is kept as it is, because the alert divides it into lines.
Value assign_boxtext(Method& m) {
  if (m.args.is_text(1) || !m.args.has(1)) m.self[kText] = m.args.text_or(1, "");
  return {};
}

// exec([nTimeout]): the number of the chosen button, or 0.
Value exec(Method& m) {
  if (m.args.number_or(1, -1) >= 0) put(m.self, "timeout", m.args[1]);
  return call("_t_alert", m.self[kText], m.self[kButtons], color_string_of(m.self[kColors]), m.self[kFrame], Value(),
              m.self[kTitle], Value(), m.self);
}

struct ReadyMade {
  BoxType type;
  const char* default_text;
  gset::Id colours;
  bool takes_caption = true;
};
constexpr ReadyMade kPlain{kTextBox, "Text ...", gset::text_box_colors};
constexpr ReadyMade kError{kErrorBox, "Error ...", gset::error_box_colors, false};
constexpr ReadyMade kInfo{kInfoBox, "Info ...", gset::info_box_colors};
constexpr ReadyMade kWarning{kWarningBox, "Warning ...", gset::warning_box_colors};

// init([x], [cCaption], [cText]), or without a caption init([x], [cText])
template <const ReadyMade& box>
void init(Method& m) {
  const Value text = m.args[box.takes_caption ? 3 : 2];
  m.super("init");
  m.self[kButtons] = array_of("Ok");
  put(m.self, "boxtype", box.type);
  put(m.self, "boxtext", text.is_empty() ? box.default_text : text);
  if (box.takes_caption) put(m.self, "caption", m.args[2].is_empty() ? "" : m.args[2]);
  set_default_looks(m.self, box.colours);
}

}  // namespace

DV_CLASS(_tMessageBox, _tmessageboxnew) {
  c.parent("_bMessageBoxx").public_name("messagebox").assign("boxtext", assign_boxtext).method("exec", exec, 1);
}

DV_CLASS(_tTextBox, _ttextboxnew) { c.parent("_tMessageBox").public_name("textbox").method("init", init<kPlain>, 3); }

DV_CLASS(_tErrorBox, _terrorboxnew) {
  c.parent("_tMessageBox").public_name("errorbox").method("init", init<kError>, 2);
}

DV_CLASS(_tInfoBox, _tinfoboxnew) { c.parent("_tMessageBox").public_name("infobox").method("init", init<kInfo>, 3); }

DV_CLASS(_tWarningBox, _twarningboxnew) {
  c.parent("_tMessageBox").public_name("warningbox").method("init", init<kWarning>, 3);
}

}  // namespace dv::message_box
