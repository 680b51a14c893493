// The class `_TopBar`: a menu bar, less its drawing and its keys.
#include "forms/menu/item.h"
#include "forms/menu/menu.h"

namespace dv::menu {
namespace {

constexpr Ivar kHasFocus{"lhasfocus"}, kVisible{"lvisible"}, kFont{"ofont"};
constexpr size_t kDelimiterCount = 2;
constexpr int kStructureObject = 3;  // in an entry of `menustruct`

// init([nRow], [nLeft], [nRight], [lInPixel])
void init(Method& m) {
  store_coordinates(m, {{kRow, "row2pixel"}, {kLeft, "col2pixel"}, {kRight, "col2pixel"}});
  for (const Ivar state : {kVisible, kChanged, kHasFocus}) m.self[state] = false;
  m.self[kItems] = make_array();
}

void clear(Method& m) {
  m.self[kCurrent] = 0;
  free_items(m.self);
  m.self[kAssigned] = make_array();
  nMenuItemIds = 0;
}

// exec(): runs the menu and answers the id of the chosen item, or 0.
Value exec(Method& m) {
  menuChoiceId = 0;
  m.self[kHasFocus] = true;
  const ScopeExit unfocus([&] { m.self[kHasFocus] = false; });
  send(m.self, "display", true);
  return menuChoiceId;
}

// findmenuproperty(bTest): the first item of the whole tree for which the block answers .T.
Value findmenuproperty(Method& m) {
  if (!m.args[1].is_block()) return {};
  for (const Value entry : send(m.self, "menustruct").elements()) {
    const Value object = entry[kStructureObject];
    if (is_item(object) && eval(m.args[1], object).logical_or(false)) return object;
  }
  return {};
}

// findselecteditem([lAsPath]): the item that the current items lead to, or the {caption, position} of each on the way.
Value findselecteditem(Method& m) {
  const Value steps = make_array();
  Path path;
  for (Value menu = m.self; path.enter(menu) && current_position(menu) > 0;) {
    const int position = current_position(menu);
    const Value item = send(menu, "getitem", position);
    steps.append(array_of(get(item, "caption"), position));
    menu = get(item, "data");
    if (!menu.is_object()) return m.args.logical_or(1, false) ? steps : item;
  }
  return {};
}

Value assign_delimiters(Method& m) {
  if (!m.args.is_text(1) || m.args.text(1).size() == 1) return {};
  m.self[kDelimiters] = m.args.text(1).substr(0, kDelimiterCount);
  mark_changed(m);
  return {};
}

bool is_right_of_left(Value bar, Value right) { return right.number() > bar[kLeft].number(); }

}  // namespace

DV_CLASS(_TopBar, _topbarnew) {
  add_common_members(c);
  for (const Ivar edge : {kRow, kLeft, kRight}) c.variable(edge, Type::number);
  c.public_name("topbar")
      .variable(kAssigned, Type::array)
      .variable(kDelimiters, Type::text)
      .variable(kSeparator, Type::text)
      .variable(kHasFocus, Type::logical)
      .variable(kVisible, Type::logical)
      .variable(kFont)
      .property("row", {kRow, at_least(0), mark_changed})
      .property("left", {kLeft, at_least(0), mark_changed})
      .property("right", {kRight, {.type = Type::number, .test = is_right_of_left}, mark_changed})
      .property("separator", {kSeparator, only(Type::text), mark_changed, Answer::nil})
      .property("font", {.place = kFont, .accepts = or_nil({.test = is_gui_font}), .answers = Answer::nil})
      .read_only("delimiters", kDelimiters)
      .assign("delimiters", assign_delimiters)
      .read_only("hasfocus", kHasFocus)
      .method("init", init, 5)
      .method("classname", answers("TOPBARMENU"))
      .method("clear", clear)
      .method("exec", exec)
      .method("findmenuproperty", findmenuproperty, 1)
      .method("findselecteditem", findselecteditem, 1)
      .method("menustruct", [](Method& m) { return append_structure(make_array(), m.self, 1); });
}

}  // namespace dv::menu
