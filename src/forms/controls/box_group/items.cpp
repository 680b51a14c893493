// The items of a box group, and its current item. The list is fixed once the group is displayed.
#include "core/settings.h"
#include "core/value/record.h"
#include "forms/controls/box_group/box_group.h"

namespace dv::box_group {
namespace {

bool is_box_button(Value item) { return item.is_object() && call("isobjclass", item, "_BoxButt").is_true(); }

bool refuses_change(Value self, const char* member, const char* change) {
  if (!at(self, kDisplayed).is_true()) return false;
  vgs_rte(Err::developer_warning, class_text(self) + member + " cannot " + change + " items after :Display()");
  return true;
}

// A refused item leaves the list as it was.
bool is_full(Value self, const char* member) {
  if (item_count(self) < kMaxElements) return false;
  vgs_rte(Err::out_of_range, class_text(self) + member + " more items than a group can hold");
  return true;
}

Value additem(Method& m) {
  const Value item = m.args[1];
  if (!is_box_button(item)) {
    vgs_rte(Err::argument_type, class_text(m.self) + ":AddItem(obj) wrong obj type");
  } else if (!refuses_change(m.self, ":AddItem()", "add") && !is_full(m.self, ":AddItem()")) {
    items(m.self).append(item);
  }
  return m.self;
}

// insitem(oItem, nPos): before item nPos; any other position appends.
Value insitem(Method& m) {
  const Value item = m.args[1], position = m.args[2];
  if (!position.is_numeric() || position.number() < 1 || position.number() > item_count(m.self)) {
    return send(m.self, "additem", item);
  }
  if (!is_box_button(item)) {
    vgs_rte(Err::argument_type, class_text(m.self) + ":InsItem(obj) wrong obj type");
  } else if (!refuses_change(m.self, ":InsItem()", "add") && !is_full(m.self, ":InsItem()")) {
    call("ains", call("asize", items(m.self), item_count(m.self) + 1), position);
    items(m.self)[position.integer()] = item;
  }
  return m.self;
}

// deleteitem([nItem]): by default the current item. The current number keeps pointing at the item it named, and at
// most at the last one.
Value deleteitem(Method& m) {
  const Value self = m.self;
  at(self, kStatus) = false;
  const int count = item_count(self);
  const int gone = m.args.integer_or(1, 0) != 0 ? m.args.integer_or(1, 0) : current(self);
  if (gone <= 0 || gone > count) return false;
  if (refuses_change(self, ":DeleteItem()", "delete")) return false;
  call("adel", items(self), gone);
  call("asize", items(self), count - 1);
  const int now = current(self) > gone ? current(self) - 1 : current(self);
  at(self, kCurrent) = std::min(now, count - 1);
  at(self, kStatus) = true;
  return true;
}

Value item_at(Value self, int number) {
  return number >= 1 && number <= item_count(self) ? Value(items(self)[number]) : Value();
}

// getitem([nItem]): the current item, after making nItem current. The focus and the drawing follow it.
Value getitem(Method& m) {
  const Value self = m.self, number = m.args[1];
  if (item_count(self) == 0) {
    vgs_rte(Err::illegal_value, class_text(self) + ":GetItem() no items available");
    return {};
  }
  if (current(self) < 1) at(self, kCurrent) = 1;
  const bool focused = at(self, kHasFocus).is_true(), moves = number.is_numeric();
  if (focused && moves) send(item_at(self, current(self)), "killfocus");
  if (moves && number.number() >= 1 && number.number() <= item_count(self)) at(self, kCurrent) = number.integer();
  const Value item = item_at(self, current(self));
  if (at(self, kDisplayed).is_true() && at(self, kItemRedraw).is_true()) {
    if (focused && moves) send(item, "setfocus");
    send(item, "display", true);
  }
  return item;
}

bool is_enabled(Value item) { return get(item, "enabled").is_true(); }

// The first enabled item from `from` on, by `step`, made current; NIL when there is none.
Value current_from(Value self, int from, int step) {
  for (int n = from; n >= 1 && n <= item_count(self); n += step) {
    if (is_enabled(item_at(self, n))) return send(self, "getitem", n);
  }
  return {};
}

Value firstitem(Method& m) { return current_from(m.self, 1, 1); }
Value lastitem(Method& m) { return current_from(m.self, item_count(m.self), -1); }

// At an end SET WRAP decides whether the other end follows.
Value nextitem(Method& m) {
  const Value self = m.self;
  if (current(self) < item_count(self)) {
    if (const Value item = current_from(self, current(self) + 1, 1); !item.is_nil()) return item;
  }
  return flags.wrap ? send(self, "firstitem") : send(self, "lastitem");
}

Value previtem(Method& m) {
  const Value self = m.self;
  if (current(self) > 1) {
    if (const Value item = current_from(self, current(self) - 1, -1); !item.is_nil()) return item;
  }
  return flags.wrap ? send(self, "lastitem") : send(self, "firstitem");
}

// getaccel(nKey): the number of the first item, enabled or not, whose hot key it is; 0 for none.
Value getaccel(Method& m) {
  for (int n = 1; n <= item_count(m.self); ++n) {
    if (send(item_at(m.self, n), "isaccel", m.args[1]).is_true()) return n;
  }
  return 0;
}

}  // namespace

void add_items(Class& c) {
  c.method("additem", additem, 1)
      .method("insitem", insitem, 2)
      .method("deleteitem", deleteitem, 1)
      .method(
          "delitem", [](Method& m) { return send(m.self, "deleteitem", m.args[1]); }, 1)
      .access("itemcount", [](Method& m) { return item_count(m.self); })
      .method("getitem", getitem, 1)
      .method(
          "button", [](Method& m) { return send(m.self, "getitem", m.args[1]); }, 1)
      .read_only("buffer", entry(kCurrent))
      .read_only("curritemno", entry(kCurrent))
      .assign("curritemno", [](Method& m) { return send(m.self, "getitem", m.args[1]), Value(); })
      .method("firstitem", firstitem)
      .method("lastitem", lastitem)
      .method("nextitem", nextitem)
      .method("previtem", previtem)
      .method("getaccel", getaccel, 1);
}

}  // namespace dv::box_group
