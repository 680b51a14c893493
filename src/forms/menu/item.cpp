#include "forms/menu/item.h"

#include <cstdlib>

#include "builtins/text/replace.h"
#include "core/language/language.h"
#include "core/text/text.h"
#include "forms/menu/menu.h"
#include "io/console/positions.h"

namespace dv::menu {
namespace {

constexpr Ivar kCaption{"ccaption"}, kData{"obdata"}, kMessage{"cbmessage"}, kId{"iid"}, kStyle{"cstyle"};
constexpr Ivar kChecked{"lchecked"}, kEnabled{"lenabled"}, kIsSeparator{"lseparator"};
constexpr Ivar kHotKey{"ishortkey"}, kHotKeyPosition{"ishortpos"};
constexpr Ivar kAccelerator{"iaccellkey"}, kAcceleratorText{"caccelltxt"};
constexpr Ivar kItemRow{"nrow"}, kItemColumn{"ncol"}, kFont{"ofont"}, kToolTip{"ctooltip"};
constexpr Ivar kType{"itype"}, kParent{"oparent"}, kName{"itemname"};

constexpr std::string_view kSeparatorWord = "_SEPARATOR_";
constexpr size_t kLongestName = 10;
constexpr int kNoPlace = -1;
enum AcceleratorPart { kAcceleratorsKey = 1, kAcceleratorsText = 2 };

bool is_command(Value item, Value = {}) { return !item[kIsSeparator].is_true(); }

void become_separator(Value item) {
  item[kIsSeparator] = true;
  item[kType] = kSeparatorItem;
}

// Where the hot key is, counted from 0; npos for none. "&&" and "& " mark nothing, and "&\x" marks the x.
size_t hot_key_index(std::string_view caption) {
  size_t at = caption.find(kHotKeyMarker);
  for (; at != caption.npos && at + 1 < caption.size(); at = caption.find(kHotKeyMarker, at + 2)) {
    const char next = caption[at + 1];
    if (next != kHotKeyMarker && next != ' ') return at + (next == '\\' ? 2 : 1);
  }
  return caption.npos;
}

Value assign_caption(Method& m) {
  if (!m.args.is_text(1)) {
    vgs_rte(Err::argument_type, "MenuItem:Caption must be char type");
    return m.self[kCaption];
  }
  std::string caption = m.args[1].string();
  if (caption.find_first_not_of(kSeparatorCaption) == caption.npos) caption = kSeparatorWord;
  m.self[kCaption] = caption;
  m.self[kHotKey] = 0;
  if (equal_ignoring_case(caption, kSeparatorWord)) {
    m.self[kCaption] = "";
    become_separator(m.self);
  } else if (const size_t at = hot_key_index(caption); at != caption.npos && is_command(m.self)) {
    m.self[kHotKey] = vgsNatLower(static_cast<unsigned char>(caption[at]));
    m.self[kHotKeyPosition] = at + 1;
  }
  return caption;
}

void drop_data(Value item) {
  if (is_command(item) && item[kCaption].text().size() > 1) {
    vgs_rte(Err::developer_warning, "MenuItem:Data changed to separator;fix also MenuItem:Caption");
  }
  become_separator(item);
  item[kHotKey] = 0;
  item[kAccelerator] = 0;
  item[kEnabled] = true;
  item[kData] = Value();
}

Value assign_data(Method& m) {
  const Value data = m.args[1];
  if (data.is_nil()) {
    drop_data(m.self);
  } else if (data.is_numeric() || data.is_block() || is_pull_down(data)) {
    if (data.is_numeric()) m.self[kEnabled] = true;
    if (data.is_object()) put(data, "oparent", m.self);
    m.self[kIsSeparator] = false;
    m.self[kData] = data;
  } else {
    vgs_rte(Err::argument_type, "MenuItem:data value is of type '" + call("valtype", data).string() +
                                    "';but accepted is  NIL, number, CodeBlock or PopUp object");
  }
  return data;
}

Value ring_bell(Block&) { return call("qqout", "\a"); }

// A text in place of the data is the item's name.
void take_caption_and_data(Value item, Value caption, Value data) {
  if (data.is_block() || data.is_numeric() || is_pull_down(data)) {
    put(item, "data", data);
    put(item, "caption", caption);
    if (data.is_numeric()) item[kName] = "Item#" + call("ltrim", call("str", data)).string();
  } else if (data.is_text() && !data.is_empty()) {
    put(item, "data", make_block(ring_bell));
    put(item, "caption", caption.is_text() ? Value(replaced(caption.text(), "\\<", "&")) : caption);
    item[kName] = item_name(data.text());
  } else {
    become_separator(item);
    if (caption.is_text()) put(item, "caption", caption);
    put(item, "data", {});
  }
}

// init(cCaption, [data], [nKey], [message], [nId])
void init(Method& m) {
  const Value item = m.self;
  item[kEnabled] = true;
  item[kChecked] = false;
  item[kMessage] = Value();
  item[Ivar("isaccelset")] = false;
  item[kItemRow] = item[kItemColumn] = make_number(kNoPlace, 0);
  take_caption_and_data(item, m.args.text_or(1, "") == "\\-" ? Value(kSeparatorWord) : m.args[1], m.args[2]);
  put(item, "style", kDefaultStyle);
  item[kId] = --nMenuItemIds;
  if (item[kType].integer() == kSeparatorItem) return;
  put(item, "message", m.args[4]);
  put(item, "id", m.args[5]);
  send(item, "accelerator", m.args[3]);
}

// accelerator([nKey], [cText], [nPart]): the key as it was, or with nPart 2 the text.
Value accelerator(Method& m) {
  const Value before = snapshot(m.self[m.args.integer_or(3, 0) == kAcceleratorsText ? kAcceleratorText : kAccelerator]);
  if (m.args.is_numeric(1)) m.self[kAccelerator] = m.args[1];
  if (m.args.is_text(2)) m.self[kAcceleratorText] = m.args[2];
  return before;
}

Value shortcut(Method& m) { return send(m.self, "accelerator", Value(), Value(), kAcceleratorsKey); }

Value assign_shortcut(Method& m) {
  send(m.self, "accelerator", m.args[1], Value(), kAcceleratorsKey);
  return {};
}

Value assign_checked(Method& m) {
  if (!is_command(m.self)) {
    vgs_rte(Err::developer_warning, "MenuItem:Checked not applicable for separator");
  } else if (m.args[1].is_logical()) {
    m.self[kChecked] = m.args[1];
  }
  return m.args[1];
}

Value assign_message(Method& m) {
  const Value message = m.args[1];
  if (is_command(m.self) && (message.is_text() || message.is_block() || message.is_nil())) m.self[kMessage] = message;
  return message;
}

Value assign_style(Method& m) {
  const std::string style(m.args.text_or(1, "").substr(0, kDefaultStyle.size()));
  if (is_command(m.self) && style.size() == kDefaultStyle.size()) m.self[kStyle] = style;
  return m.args[1];
}

Value assign_id(Method& m) {
  if (is_command(m.self) && m.args.number_or(1, 0) > 0) m.self[kId] = m.args[1];
  return m.args[1];
}

void assign_shortpos(Method& m) {
  if (m.args.is_numeric(1)) m.self[kHotKeyPosition] = m.args[1];
}

// row([nNew], [unit]) or row(lInPixel), and column(): the position before.
Value coordinate(Method& m, Ivar pixels, const Dimension& dimension) {
  const Value unit = m.args[m.args[1].is_logical() && !m.args.has(2) ? 1 : 2];
  const Value before = snapshot(position_in_unit(dimension, m.self[pixels], unit));
  store_position(dimension, m.self[pixels], m.args[1], m.args[2]);
  return before;
}

// select(): makes the way to this item current in each menu above it, and displays them from the outermost one.
void select(Method& m) {
  std::vector<std::pair<Value, int>> steps;
  Path path;
  for (Value item = m.self; item.is_object();) {
    const Value holder = get(item, "oparent");
    if (!(is_bar(holder) || is_pull_down(holder)) || !path.enter(holder)) break;
    const int position = send(holder, "itempos", item).integer_or(0);
    if (position == 0) break;
    steps.emplace_back(holder, position);
    item = is_bar(holder) ? Value() : get(holder, "oparent");
  }
  for (; !steps.empty(); steps.pop_back()) {
    send(steps.back().first, "select", steps.back().second);
    send(steps.back().first, "display", steps.size() == 1, true);
  }
}

Value axit(Method& m) {
  m.self[kData] = Value();
  return {};
}

void add_variables(Class& c) {
  for (const Ivar text : {kCaption, kStyle, kAcceleratorText}) c.variable(text, Type::text);
  for (const Ivar whole : {kId, kAccelerator, kHotKey, kHotKeyPosition}) c.variable(whole, Type::integer);
  for (const Ivar state : {kChecked, kEnabled, kIsSeparator}) c.variable(state, Type::logical);
  for (const Ivar place : {kItemRow, kItemColumn}) c.variable(place, Type::number);
  for (const Ivar any : {kData, kMessage, kFont, kToolTip}) c.variable(any);
  for (const Ivar open :
       {kName, kParent, Ivar("cargo"), Ivar("aprcolor"), Ivar("aprstyle"), Ivar("imenuid"), Ivar("iparentid")}) {
    c.exported(open);
  }
  c.exported(kType, Type::integer).exported(Ivar("isaccelset"), Type::logical);
}

void add_properties(Class& c) {
  c.read_only("caption", kCaption).assign("caption", assign_caption);
  c.read_only("checked", kChecked).assign("checked", assign_checked);
  c.read_only("data", kData).assign("data", assign_data);
  c.read_only("message", kMessage).assign("message", assign_message);
  c.read_only("shortpos", kHotKeyPosition).assign("shortpos", assign_shortpos);
  c.read_only("style", kStyle).assign("style", assign_style);
  c.access("id", [](Method& m) { return std::abs(m.self[kId].integer()); }).assign("id", assign_id);
  c.access("shortcut", shortcut).assign("shortcut", assign_shortcut);
  c.property("enabled", {.place = kEnabled, .accepts = {.type = Type::logical, .test = is_command}})
      .property("font", {.place = kFont, .accepts = or_nil({.test = is_gui_font}), .answers = Answer::nil})
      .property("shortkey",
                {.place = kHotKey, .accepts = {.type = Type::number, .test = is_command}, .answers = Answer::nil})
      .property("tooltip", {.place = kToolTip, .accepts = or_nil(only(Type::text)), .answers = Answer::nil});
}

Value row(Method& m) { return coordinate(m, kItemRow, kVertical); }
Value column(Method& m) { return coordinate(m, kItemColumn, kHorizontal); }

}  // namespace

std::string item_name(std::string_view text) { return national_upper(trimmed(text).substr(0, kLongestName)); }

DV_CLASS(_MenuItem, _menuitemnew) {
  add_variables(c);
  add_properties(c);
  c.public_name("menuitem")
      .method("init", init, 6)
      .method("axit", axit)
      .method("classname", answers("MENUITEM"))
      .method("accelerator", accelerator, 3)
      .method("row", row, 2)
      .method("column", column, 2)
      .method("select", select)
      .method("_setcurrent", answers(true))
      .method("isseparator", [](Method& m) { return !is_command(m.self); })
      .method("iscodeblock", [](Method& m) { return is_command(m.self) && m.self[kData].is_block(); })
      .method("ispopup", [](Method& m) { return is_command(m.self) && m.self[kData].is_object(); });
}

}  // namespace dv::menu
