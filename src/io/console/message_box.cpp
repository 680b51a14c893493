#include "io/console/message_box.h"

#include <cstdlib>
#include <optional>

#include "builtins/text/replace.h"
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "io/base/members.h"
#include "io/console/colour/color_string.h"
#include "io/console/colour/rgb_table.h"

namespace dv {
namespace {

using namespace message_box;

constexpr int kMostButtons = 3;
constexpr int kSubWindowSetting = 163, kRowStepSetting = 169, kColumnStepSetting = 170;
constexpr int kRowStep = 2, kColumnStep = 5;

constexpr struct {
  BoxType type;
  int icon;
} kIcons[] = {{kInfoBox, 1}, {kWarningBox, 2}, {kErrorBox, 3}, {kQuestionBox, 8}, {kTextBox, 0}, {kImageBox, 9}};

constexpr struct {
  int flag;
  const char* text;
} kStandardButtons[] = {{64, "OK"},       {128, "Yes"},   {256, "No"},     {4096, "Abort"},
                        {2048, "Cancel"}, {512, "Retry"}, {1024, "Ignore"}};

// The box itself needs these.
constexpr int kReservedKeys[] = {key::left, key::right, key::up,    key::down,    key::tab,       key::shift_tab,
                                 key::home, key::end,   key::enter, key::page_up, key::page_down, key::escape};

// ";" divides lines; "\;" and ";;" are a semicolon.
void set_text(Method& m) {
  if (m.args.has(1) && !m.args.is_text(1)) return;
  constexpr std::string_view kSetAside = "|ampers|";
  const std::string text = replaced(replaced(m.args.text_or(1, ""), "\\;", kSetAside), ";;", kSetAside);
  m.self[kText] = replaced(replaced(text, ";", "\n"), kSetAside, ";");
}

void set_type(Method& m) {
  for (const auto& [type, icon] : kIcons) {
    if (type == m.args.integer_or(1, 0)) m.self[kIconType] = icon;
  }
}

// Never none.
Value standard_buttons(int flags) {
  const Value texts = make_array();
  for (const auto& [flag, text] : kStandardButtons) {
    if ((flags & flag) != 0 && texts.size() < kMostButtons) texts.append(text);
  }
  return texts.size() > 0 ? texts : array_of(kStandardButtons[0].text);
}

Value listed_buttons(Value list) {
  const Value texts = make_array();
  for (int i = 1; i <= std::min(list.size(), kMostButtons); ++i) {
    if (list[i].is_text()) texts.append(list[i]);
    if (list[i].is_numeric()) texts.append(standard_buttons(list[i].integer())[1]);
  }
  return texts;
}

// A text, a sum of flags, or an array of either.
void set_buttons(Method& m) {
  const Value given = m.args[1];
  if (given.is_array()) m.self[kButtons] = listed_buttons(given);
  if (given.is_text()) m.self[kButtons] = array_of(given);
  if (given.is_numeric() || given.is_nil()) m.self[kButtons] = standard_buttons(given.integer_or(0));
}

void set_colors(Method& m) {
  const Value color = m.args[1];
  if (color.is_text() || color.is_array() || color.is_object()) m.self[kColors] = color_to_rgb(color, m.self[kColors]);
}

constexpr Rule kFilledText{.type = Type::text, .test = [](Value, Value text) { return !text.is_empty(); }};

std::optional<MoveDirection> direction_of(Value given) {
  constexpr std::string_view kLetters = "LRUDTB";
  const std::string_view word = given.text_or("");
  const int number = word.empty() ? given.integer_or(-1) : static_cast<int>(kLetters.find(ascii_upper(word.front())));
  return number >= kMoveLeft && number <= kMoveToBottom ? std::optional(MoveDirection{number}) : std::nullopt;
}

int step_of(Value given, MoveDirection direction) {
  const bool sideways = direction == kMoveLeft || direction == kMoveRight;
  const int usual =
      sideways ? vgsGlobSettingI(kColumnStepSetting, kColumnStep) : vgsGlobSettingI(kRowStepSetting, kRowStep);
  const int step = given.number_or(0) != 0 ? truncate_to_int(std::abs(given.number())) : usual;
  return direction == kMoveLeft || direction == kMoveUp ? -step : step;
}

// Of {nKey, cDirection | nDirection, [nStep]}; what is not usable is skipped.
void set_move_keys(Method& m) {
  const Value moves = make_array();
  for (const Value entry : m.args[1].elements()) {
    const int code = element_or_nil(entry, 1).integer_or(key::none);
    const auto direction = direction_of(element_or_nil(entry, 2));
    if (code == key::none || std::ranges::count(kReservedKeys, code) > 0 || !direction) continue;
    if (const int step = step_of(element_or_nil(entry, 3), *direction)) moves.append(array_of(code, *direction, step));
  }
  kMoveKeys.in(m.self) = moves;
  kHasMoveKeys.in(m.self) = moves.size() > 0;
}

Value move_keys(Method& m) {
  return kMoveKeys.in(m.self).is_array() ? call("aclone", kMoveKeys.in(m.self)) : make_array();
}

void add_side_caption(Class& c, std::string_view name, Place place) {
  const auto assign = [place](Method& m) {
    if (m.args.is_text(1) || !m.args.has(1)) place.in(m.self) = m.args[1];
  };
  c.access(name, [place](Method& m) -> Value {
     return place.in(m.self).text_or("");
   }).assign(name, answering_nil(assign));
}

// exec(): the number of the button, or 0.
Value exec(Method& m) {
  const Value lines = make_array();
  for (const std::string& line : split_text(replaced(m.self[kText].text(), ";", "\\;"))) lines.append(line);
  return call("_balert", lines, m.self[kButtons]);
}

// show(): the flag of the button's position. An answer that is no button stays as it is.
Value show(Method& m) {
  const int answer = send(m.self, "exec").integer_or(0);
  return answer > 0 && answer <= m.self[kButtons].size() ? kFirstButtonFlag << (answer - 1) : answer;
}

// init([cText], [nType], [xButtons], , [cCaption])
void init(Method& m) {
  m.self[kButtons] = array_of("Ok");
  put(m.self, "boxtext", m.args[1]);
  put(m.self, "boxtype", m.args[2]);
  put(m.self, "buttons", m.args[3]);
  put(m.self, "caption", m.args[5]);
  set_default_looks(m.self, gset::message_box_colors);
}

Value or_else(Value given, const char* usual) { return given.is_empty() ? usual : given; }

void init_simple_box(Value box, BoxType type, Value caption, Value text, int color_setting) {
  box[kButtons] = array_of("Ok");
  put(box, "boxtype", type);
  put(box, "boxtext", text);
  put(box, "caption", caption);
  set_default_looks(box, color_setting);
}

// Each takes (, [cCaption], [cText]), but the error box (, [cText]).
void init_text_box(Method& m) {
  init_simple_box(m.self, kTextBox, or_else(m.args[2], "TextBox"), m.args[3], gset::message_box_colors);
}
void init_error_box(Method& m) {
  init_simple_box(m.self, kErrorBox, "Error", or_else(m.args[2], "Error"), gset::error_box_colors);
}
void init_info_box(Method& m) {
  init_simple_box(m.self, kInfoBox, or_else(m.args[2], "Info"), m.args[3], gset::info_box_colors);
}
void init_warning_box(Method& m) {
  init_simple_box(m.self, kWarningBox, or_else(m.args[2], "Warning"), or_else(m.args[3], "Warning ..."),
                  gset::warning_box_colors);
}

}  // namespace

void message_box::set_default_looks(Value box, int color_setting) {
  box[kColors] = color_to_rgb(vgsGlobSettingC(color_setting, ""));
  box[kFrame] = vgsGlobSettingC(gset::message_box_frame, "");
  box[kLocalData] = make_array(kRightCaption.position);
  put(box, "usesubwin", vgsGlobSettingL(kSubWindowSetting, true));
}

DV_CLASS(_bMessageBoxx, _bmessagebox) {
  c.public_name("messagebox")
      .exported(Ivar{"cargo"})
      .variable(kButtons, Type::array)
      .variable(kColors)
      .variable(kLocalData, Type::array)
      .variable(kIconType, Type::integer)
      .variable(kTimeout, Type::number)
      .variable(kUsesSubWindow, Type::logical)
      .method("init", init, 8)
      .method("axit", answers({}))
      .method("handle", answers(0))
      .method("exec", exec)
      .method("show", show, 1)
      .assign("boxtext", answering_nil(set_text))
      .assign("boxtype", answering_nil(set_type))
      .assign("buttons", answering_nil(set_buttons))
      .assign("defbutton", answers({}))
      .property("caption", silent(kTitle, only(Type::text)))
      .property("hotbox", silent(kFrame, only(Type::text)))
      .property("image", silent(kImage, kFilledText, [](Method& m) { put(m.self, "boxtype", kImageBox); }))
      .property("timeout", silent(kTimeout, at_least(0)))
      .property("usesubwin", silent(kUsesSubWindow, only(Type::logical)))
      .access("colorspec", [](Method& m) -> Value { return color_string_of(m.self[kColors]); })
      .assign("colorspec", answering_nil(set_colors))
      .access("movekeys", move_keys)
      .assign("movekeys", answering_nil(set_move_keys))
      .access("movekeysav", [](Method& m) -> Value { return kHasMoveKeys.in(m.self).logical_or(false); })
      .access("font", answers({}))
      .assign("font", answers({}))
      .access("type", answers(0))
      .assign("type", answers({}));
  for (const Ivar text : {kText, kTitle, kFrame, kImage}) c.variable(text, Type::text);
  add_side_caption(c, "captbottom", kBottomCaption);
  add_side_caption(c, "captright", kRightCaption);
}

DV_CLASS(_bTextBox, _btextboxnew) { c.parent("_bMessageBoxx").public_name("textbox").method("init", init_text_box, 3); }

DV_CLASS(_bErrorBox, _berrorboxnew) {
  c.parent("_bMessageBoxx").public_name("errorbox").method("init", init_error_box, 2);
}

DV_CLASS(_bInfoBox, _binfoboxnew) { c.parent("_bMessageBoxx").public_name("infobox").method("init", init_info_box, 3); }

DV_CLASS(_bWarningBox, _bwarningboxnew) {
  c.parent("_bMessageBoxx").public_name("warningbox").method("init", init_warning_box, 3);
}

}  // namespace dv
