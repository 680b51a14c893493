// Checking the items of a box group, its value, its focus, and running it.
#include <algorithm>

#include "forms/controls/box_group/box_group.h"
#include "io/base/members.h"

namespace dv::box_group {
namespace {

constexpr control::FocusPlaces kFocus{entry(kHasFocus), entry(kFocusBlock)};

Value item_at(Value self, int number) { return items(self)[number]; }

// select(lState) works on the current item; select(nItem, [lState]) on item nItem, held to the list. .T. checks,
// .F. unchecks and NIL toggles. In a radio group a check unchecks the others.
Value select(Method& m) {
  const Value self = m.self, first = m.args[1];
  const bool on_current = m.args.count() == 2 && first.is_logical();
  const int count = item_count(self);
  const Value position = first.is_numeric() && count > 0 ? Value(std::clamp(first.integer(), 1, count)) : Value();
  const Value item = send(self, "getitem", on_current ? Value() : position);
  if (!item.is_object()) return false;  // an empty group, after the error
  const Value checked = send(item, "select", on_current ? first : m.args[2]);
  if (!checked.is_true() || !at(self, kExclusive).is_true() || !at(self, kRadio).is_true()) return checked;
  for (int n = 1; n <= item_count(self); ++n) {
    const Value other = item_at(self, n);
    if (n == current(self) || !get(other, "checked").is_true()) continue;
    send(other, "select", false);
    send(other, "display", true);
  }
  return checked;
}

// The number of the first checked item; 0 for none.
Value value(Method& m) {
  for (int n = 1; n <= item_count(m.self); ++n) {
    if (get(item_at(m.self, n), "buffer").is_true()) return n;
  }
  return 0;
}

Value typeout(Method& m) {
  for (int n = 1; n <= item_count(m.self); ++n) {
    if (get(item_at(m.self, n), "enabled").is_true()) return true;
  }
  return false;
}

void setfocus(Method& m) {
  at(m.self, kStatus) = false;
  if (at(m.self, kHasFocus).is_true()) return;
  control::take_focus(m.self, kFocus);
  at(m.self, kStatus) = true;
  at(m.self, kFrameRedraw) = true;
}

void killfocus(Method& m) {
  if (!at(m.self, kHasFocus).is_true()) return;
  if (current(m.self) > 0) send(send(m.self, "getitem"), "killfocus");
  control::give_up_focus(m.self, kFocus);
  at(m.self, kFrameRedraw) = true;
}

Value show(Method& m) {
  const Value handler = get(m.self, "handler");
  return handler.is_block() ? eval(handler, m.self) : Value();
}

// guivar2obj(): checks the item that the GET variable names. Another number leaves the items as they are.
Value variable_to_object(Method& m) {
  const Value number = control::variable_value(m.self);
  if (!number.is_numeric()) {
    vgs_rte(Err::argument_type, "GET variable type should be numeric, assuming 1");
  } else if (number.number() >= 1 && number.number() <= item_count(m.self)) {
    send(m.self, "select", number, true);
  }
  return {};
}

}  // namespace

void add_selection(Class& c) {
  c.method("select", select, 2)
      .read_only("exclusive", entry(kExclusive))
      .assign("exclusive", answering_nil([](Method& m) {
                if (m.args[1].is_logical()) at(m.self, kExclusive) = m.args[1];
              }))
      .access("value", value)
      .access("typeout", typeout)
      .access("modified", answers(false))
      .assign("modified",
              [](Method& m) {
                const Value state = m.args[1];
                return state.is_logical() || state.is_nil() ? send(m.self, "select", state) : Value();
              })
      .property("sblock", silent(entry(kStateBlock), or_nil(only(Type::block))))
      .property("fblock", silent(entry(kFocusBlock), or_nil(only(Type::block))))
      .property("handler", silent(entry(kHandler), or_nil(only(Type::block))))
      .read_only("hasfocus", entry(kHasFocus))
      .method("setfocus", setfocus, 1)
      .method("killfocus", killfocus)
      .method("show", show)
      .method("exec", [](Method& m) { return send(m.self, "show"); })
      .method("guivar2obj", variable_to_object)
      .method("guiobj2var", control::value_into_variable);
}

}  // namespace dv::box_group
