// The members that a bar and a pull-down have alike, and the functions that make the menus of the running i/o mode.
#include "forms/menu/menu.h"

#include "io/base/io_mode.h"
#include "io/console/colour/color_string.h"
#include "io/console/positions.h"

namespace dv {
namespace menu {
namespace {

// Entry, current entry, hot key, current hot key, disabled entry, frame, message: from these items of a colour string.
constexpr int kColorItems[] = {1, 2, 4, 2, 5, 3, 1};
constexpr std::string_view kDefaultColors = "W/N,N/W,W+/N,N/W,W+/N,W/N,W/N";

Value assign_colorspec(Method& m) {
  if (m.args.is_text(1)) m.self[kColors] = control_colors(m.args[1], kColorItems, kDefaultColors);
  return {};
}

}  // namespace

void mark_changed(Method& m) { m.self[kChanged] = true; }

void store_coordinates(Method& m, std::initializer_list<Coordinate> coordinates) {
  const Value app = app_object();
  const bool as_given = in_pixels(m.args[static_cast<int>(coordinates.size()) + 1]);
  int argument = 1;
  for (const Coordinate& coordinate : coordinates) {
    const Value given = m.args[argument++];
    if (given.number_or(-1) >= 0) m.self[coordinate.place] = as_given ? given : send(app, coordinate.to_pixels, given);
  }
}

bool Path::enter(Value menu) {
  if (std::ranges::any_of(menus_, [&](Value passed) { return passed.is_same(menu); })) return false;
  menus_.emplace_back(menu);
  return true;
}

void add_common_members(Class& c) {
  c.variable(kItems, Type::array)
      .variable(kRegion, Type::array)
      .variable(kEntries, Type::array)
      .variable(kCurrent, Type::integer)
      .variable(kChanged, Type::logical)
      .variable(kColors, Type::text)
      .variable(kInputBlock)
      .exported(Ivar("cargo"))
      .read_only("colorspec", kColors)
      .assign("colorspec", assign_colorspec)
      .property("inputblock", {.place = kInputBlock, .accepts = or_nil(only(Type::block)), .answers = Answer::nil})
      .method("hittest", answers(0), 2)
      .method("axit", answers({}));
  add_item_list(c);
  add_navigation(c);
}

}  // namespace menu

namespace {

Value new_variant(Frame& frame, const ModeVariants& variants) {
  frame.returns(Type::object);
  return call_variant(variants, frame.args);
}

}  // namespace

// The menu objects of the running i/o mode, from the arguments as they are.

// TOPBARNEW([nRow], [nLeft], [nRight], [lInPixel])
DV_PROCEDURE(topbarnew) { return new_variant(frame, {"_gTopBarNew", "_tTopBarNew", "_bTopBarNew"}); }
// POPUPNEW([nTop], [nLeft], [nBottom], [nRight], [lInPixel])
DV_PROCEDURE(popupnew) { return new_variant(frame, {"_gPopUpNew", "_tPopUpNew", "_bPopUpNew"}); }
// MENUITEMNEW(cCaption, [bAction | oPopUp | nNumber | cName], [nKey], [cMessage | bMessage], [nId])
DV_PROCEDURE(menuitemnew) { return new_variant(frame, {"_gMenuItemNew", "_tMenuItemNew", "_bMenuItemNew"}); }

// TOPBAR([nRow], [nLeft], [nRight], [lInPixel])
DV_PROCEDURE(topbar) {
  const Args args = frame.args;
  frame.returns(Type::object);
  return call("topbarnew", args[0], args[1], args[2], args[3]);
}

// POPUP([nTop], [nLeft], [nBottom], [nRight], [lInPixel])
DV_PROCEDURE(popup) {
  const Args args = frame.args;
  frame.returns(Type::object);
  return call("popupnew", args[0], args[1], args[2], args[3], args[4]);
}

// MENUITEM(cCaption, [bAction | oPopUp | nNumber | cName], [nKey], [cMessage | bMessage], [nId])
DV_PROCEDURE(menuitem) {
  const Value caption = frame.param(0, Type::text);
  const Value key = frame.optional_param(2, Type::integer);
  const Value id = frame.optional_param(4, Type::integer);
  frame.returns(Type::object);
  return call("menuitemnew", caption, frame.args[1], key.is_nil() ? Value() : key, frame.args[3],
              id.is_nil() ? Value() : id);
}

}  // namespace dv
