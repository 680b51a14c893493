// The class `_PopUp`: a pull-down menu, less its drawing and its keys.
#include "core/global_settings.h"
#include "forms/menu/menu.h"
#include "io/base/io_startup.h"

namespace dv::menu {
namespace {

constexpr Ivar kBottom{"nbottom"};
constexpr std::string_view kSingleSeparatorLine = "\xC3\xC4\xB4";
constexpr int kCaptionMargins = 4;

// `asave` has one such pair for each item. The action is NIL unless `setallitems` has replaced it.
enum SavedAction { kSavedItem = 1, kSavedAction };

// init([nTop], [nLeft], [nBottom], [nRight], [lInPixel])
void init(Method& m) {
  store_coordinates(m, {{kTop, "row2pixel"}, {kLeft, "col2pixel"}, {kBottom, "row2pixel"}, {kRight, "col2pixel"}});
  m.self[kItems] = make_array();
  m.self[kTimeout] = 0;
  mark_changed(m);
}

std::string completed_border(std::string border) {
  if (border.size() < kFrameLength) border = vgsGlobSettingC(gset::popup_frame, kSingleLineBox);
  border += vgsGlobSettingC(gset::popup_separator, kSingleSeparatorLine);
  return border.substr(0, kFrameLength + kSeparatorLength);
}

// Any text that is too short, blanks too, asks for the default frame.
Value assign_border(Method& m) {
  const Value given = m.args[1];
  const bool framed = !given.text_or("").empty();
  if (!framed && !given.is_empty()) {
    m.returns(Type::text);
    return given;
  }
  m.self[kBorder] = framed ? completed_border(given.string()) : "";
  mark_changed(m);
  return framed ? m.self[kBorder] : given;
}

Value assign_bottom(Method& m) {
  const Value given = m.args[1];
  if (!given.is_nil()) m.returns(Type::number);
  if (given.is_nil() || given.number_or(-1) >= 0) {
    m.self[kBottom] = given;
    mark_changed(m);
  }
  return given;
}

bool is_right_of_left(Value pull_down, Value right) { return right.number() > pull_down[kLeft].number_or(-1); }

Value width(Method& m) {
  int widest = 0;
  for (const Value item : m.self[kItems].elements()) {
    widest = std::max<int>(widest, get(item, "caption").text().size() + kCaptionMargins);
  }
  return widest;
}

// menustruct([nLevel], [aEntries])
Value menustruct(Method& m) {
  return append_structure(m.args[2].is_array() ? m.args[2] : make_array(), m.self, m.args.integer_or(1, 1));
}

Value saved_pair(Value saved, Value item) {
  for (const Value pair : saved.elements()) {
    if (pair[kSavedItem].is_same(item)) return pair;
  }
  return {};
}

// setallitems(bAction): every item that has an action gets this one. Further calls keep the actions saved first.
Value setallitems(Method& m) {
  if (!m.args[1].is_block()) {
    vgs_rte(Err::argument_type, "PopUp:SetAllItems(): code block required");
    return {};
  }
  const Value saved = m.self[kSavedActions];
  const bool first_call = saved.size() == 0;
  for (const Value item : m.self[kItems].elements()) {
    if (first_call || saved_pair(saved, item).is_nil()) saved.append(array_of(item, Value()));
    if (!send(item, "iscodeblock").is_true()) continue;
    if (Var action = saved_pair(saved, item)[kSavedAction]; action.is_nil()) action = get(item, "data");
    put(item, "data", m.args[1]);
  }
  return {};
}

// resetallitems(): undoes `setallitems`.
Value resetallitems(Method& m) {
  const Value saved = snapshot(m.self[kSavedActions]);
  if (saved.size() == 0) {
    vgs_rte(Err::warning, "PopUp:ResetAllItems() require prior PopUp:SetAllItems(cb)");
  } else if (saved.size() != item_count(m.self)) {
    vgs_rte(Err::warning, "PopUp:ResetAllItems() item count does;not match PopUp:SetAllItems()");
  } else {
    m.self[kSavedActions] = make_array();
    for (const Value pair : saved.elements()) {
      if (pair[kSavedAction].is_block()) put(pair[kSavedItem], "data", pair[kSavedAction]);
    }
  }
  return {};
}

void add_variables(Class& c) {
  for (const Ivar edge : {kTop, kLeft, kBottom, kRight}) c.variable(edge);
  for (const Ivar open :
       {Ivar("oparent"), Ivar("notify"), Ivar("foxdbrec"), Ivar("foxfooter"), Ivar("foxheader"), Ivar("foxwidget")}) {
    c.exported(open);
  }
  c.variable(kSavedActions, Type::array)
      .variable(kBorder, Type::text)
      .variable(kSubmenuMark, Type::text)
      .variable(kOpen, Type::logical)
      .variable(kTimeout, Type::number)
      .variable(kWidth, Type::integer)
      .variable(Ivar("iextra"), Type::integer);
}

}  // namespace

DV_CLASS(_PopUp, _popupnew) {
  add_common_members(c);
  add_variables(c);
  c.public_name("popup")
      .property("top", {kTop, or_nil(at_least(0)), mark_changed, Answer::nil})
      .property("left", {kLeft, or_nil(at_least(0)), mark_changed, Answer::nil})
      .property("right", {kRight, {Type::number, true, 0, is_right_of_left}, mark_changed, Answer::nil})
      .property("submenumar", {kSubmenuMark, only(Type::text), mark_changed, Answer::nil})
      .property("timeout", {.place = kTimeout, .accepts = at_least(0), .answers = Answer::nil})
      .read_only("bottom", kBottom)
      .assign("bottom", assign_bottom)
      .read_only("border", kBorder)
      .assign("border", assign_border)
      .access("width", width)
      .method("init", init, 5)
      .method("classname", answers("POPUPMENU"))
      .method("getshortct", position_of_accelerator, 1)
      .method("menustruct", menustruct, 2)
      .method("setallitems", setallitems, 1)
      .method("resetallitems", resetallitems)
      .method("open", [](Method& m) { return send(m.self, "display"); })
      .method("isopen", [](Method& m) { return m.self[kCurrent].integer() > 0; })
      .method(
          "close", [](Method&) {}, 1);
}

}  // namespace dv::menu
