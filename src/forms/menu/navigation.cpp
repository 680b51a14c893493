// The current item of a bar or a pull-down. No search wraps around.
#include "forms/menu/item.h"
#include "forms/menu/menu.h"

namespace dv::menu {
namespace {

Value getfirst(Method& m) { return selectable_from(m.self, 1, +1); }
Value getlast(Method& m) { return selectable_from(m.self, item_count(m.self), -1); }

Value getnext(Method& m) {
  const int current = m.self[kCurrent].integer();
  if (current == 0) return send(m.self, "getfirst");
  return current < item_count(m.self) ? selectable_from(m.self, current + 1, +1) : 0;
}

Value getprev(Method& m) {
  if (const int current = current_position(m.self); current > 0) return selectable_from(m.self, current - 1, -1);
  return is_bar(m.self) ? send(m.self, "getfirst") : send(m.self, "getlast");
}

std::string number_text(Value number) { return call("ltrim", call("str", number)).string(); }

std::string out_of_range_text(Value menu, Value position) {
  if (is_bar(menu)) return "TopBar:Select(pos): pos out of range";
  const std::string given =
      position.is_numeric() ? number_text(position) : "type '" + call("valtype", position).string() + "'";
  return format("PopUp:Select(nItem): param=%s out of range 1..%d", given.c_str(), item_count(menu));
}

void select_by_name(Value bar, std::string_view name) {
  if (const int position = position_named(bar, name); position > 0) {
    bar[kCurrent] = position;
  } else {
    vgs_rte(Err::argument_type, "TopBar:Select('name'): item name not found");
  }
}

// select(nPosition), and on a bar select(cName)
void select(Method& m) {
  const Value which = m.args[1];
  if (which.is_text() && !which.is_empty() && is_bar(m.self)) {
    select_by_name(m.self, which.text());
  } else if (!has_position(m.self, which)) {
    vgs_rte(Err::argument_type, out_of_range_text(m.self, which));
  } else if (!is_enabled(item_at(m.self, which.integer()))) {
    vgs_rte(Err::developer_warning,
            class_text(m.self) + ":Select(pos): item #" + number_text(which) + " not selectable");
  } else {
    m.self[kCurrent] = which.integer();
  }
}

void display(Method& m) { ensure_current(m.self); }

bool is_positive(Value, Value number) { return number.number() > 0; }

}  // namespace

int current_position(Value menu) { return has_position(menu, menu[kCurrent]) ? menu[kCurrent].integer() : 0; }

int selectable_from(Value menu, int position, int step) {
  for (Loop pass; position >= 1 && position <= item_count(menu); position += step) {
    pass.release_temporaries();
    if (is_selectable(item_at(menu, position))) return position;
  }
  return 0;
}

Value position_of_accelerator(Method& m) {
  const double key = m.args.number_or(1, 0);
  for (int position = 1; key >= 1 && position <= item_count(m.self); ++position) {
    if (get(item_at(m.self, position), "shortcut").number_or(0) == key) return position;
  }
  return 0;
}

bool ensure_current(Value menu) {
  if (const int current = current_position(menu); current == 0 || !is_enabled(item_at(menu, current))) {
    if (const int first = send(menu, "getfirst").integer_or(0); first > 0) send(menu, "select", first);
  }
  if (current_position(menu) > 0) return true;
  vgs_rte(Err::developer_warning, class_text(menu) + ":Display(): no selectable items");
  if (is_bar(menu)) menu[kCurrent] = 0;
  return false;
}

void add_navigation(Class& c) {
  c.property("current", {.place = kCurrent, .accepts = {.type = Type::number, .test = is_positive}})
      .method("getfirst", getfirst)
      .method("getlast", getlast)
      .method("getnext", getnext)
      .method("getprev", getprev)
      .method("getaccel", position_of_accelerator, 1)
      .method("select", select, 1)
      .method("display", display, 2);
}

}  // namespace dv::menu
