// The item list of a bar or a pull-down.
#include "core/status.h"
#include "core/text/text.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"

namespace dv::menu {
namespace {

int position_of(Value menu, Value item) {
  for (int position = 1; position <= item_count(menu); ++position) {
    if (menu[kItems][position].is_same(item)) return position;
  }
  return 0;
}

ItemType own_type(Value menu) { return is_bar(menu) ? kOnBar : kOnPullDown; }

// Only a pull-down knows separators as such.
ItemType type_in(Value menu, Value item) {
  return is_pull_down(menu) && get(item, "itype").integer() == kSeparatorItem ? kSeparatorItem : own_type(menu);
}

void attach(Value menu, Value item, ItemType type) {
  put(item, "itype", type);
  put(item, "oparent", menu);
  menu[kChanged] = true;
}

// Frees an item that has left the list for another menu, unless one has taken it already.
void detach(Value menu, Value item) {
  menu[kChanged] = true;
  if (!get(item, "oparent").is_same(menu) || position_of(menu, item) > 0) return;
  put(item, "itype", is_separator(item) ? kSeparatorItem : kUnattached);
  put(item, "oparent", {});
}

void refuse(const std::string& text) { vgs_rte(Err::argument_type, text); }

void refuse_item(Value menu, const char* method) {
  refuse("_" + class_text(menu) + ":" + method + ": _MenuItem object required");
}

void refuse_position(Value menu, const char* method) {
  vgs_rte(Err::argument_value,
          format("%s:%s(pos): param out of range 1..%d", class_text(menu).c_str(), method, item_count(menu)));
}

bool is_free_for(Value menu, Value item) {
  return is_item(item) && (get(item, "itype").integer() == kUnattached || type_in(menu, item) == kSeparatorItem);
}

// additem(oItem)
void additem(Method& m) {
  const Value item = m.args[1];
  if (is_free_for(m.self, item)) {
    m.self[kItems].append(item);
    attach(m.self, item, type_in(m.self, item));
  } else if (is_bar(m.self)) {
    refuse_item(m.self, "AddItem(obj)");
  } else {
    refuse("PopUp:AddItem(obj): MenuItem object required;valtype(obj)=" + call("valtype", item).string() +
           " class=" + (item.is_object() ? call("isobjclass", item)[1].string() : "(unknown)"));
  }
}

// insitem(nPosition, oItem): appends when the position lies beyond the items.
Value insitem(Method& m) {
  const Value item = m.args[2];
  const bool bar = is_bar(m.self);
  const std::string mode(1, vgsIoModeLetter());
  if (m.args.number_or(1, 0) < 1) {
    refuse((bar ? "TopBar" : mode + "PopUp") + ":InsItem(pos,obj): pos out of range");
  } else if (!is_item(item)) {
    bar ? refuse_item(m.self, "InsItem(pos,obj)")
        : refuse("PopUp:InsItem(pos,obj): " + mode + "MenuItem object required");
  } else if (!has_position(m.self, m.args[1])) {
    return send(m.self, "additem", item);
  } else {
    const Value items = m.self[kItems];
    items.resize(items.size() + 1);
    call("ains", items, m.args.integer(1));
    items[m.args.integer(1)] = item;
    attach(m.self, item, own_type(m.self));
  }
  return m.self;
}

// setitem(nPosition, oItem)
void setitem(Method& m) {
  const Value item = m.args[2];
  if (!has_position(m.self, m.args[1])) return refuse(class_text(m.self) + ":SetItem(pos,obj): pos out of range");
  if (!is_item(item)) return refuse_item(m.self, "SetItem(pos,obj)");
  const Value replaced = item_at(m.self, m.args.integer(1));
  m.self[kItems][m.args.integer(1)] = item;
  detach(m.self, replaced);
  attach(m.self, item, type_in(m.self, item));
}

// delitem(nPosition)
void delitem(Method& m) {
  if (!has_position(m.self, m.args[1])) return refuse_position(m.self, "DelItem");
  const Value items = m.self[kItems];
  const Value removed = item_at(m.self, m.args.integer(1));
  call("adel", items, m.args.integer(1));
  items.resize(items.size() - 1);
  if (m.self[kCurrent].integer() > items.size()) m.self[kCurrent] = send(m.self, "getlast");
  detach(m.self, removed);
}

}  // namespace

void free_items(Value menu) {
  const Value items = snapshot(menu[kItems]);
  menu[kItems] = make_array();
  for (const Value item : items.elements()) detach(menu, item);
}

namespace {

// getitem(nPosition | cName)
Value getitem(Method& m) {
  const Value which = m.args[1];
  const int position = has_position(m.self, which) ? which.integer() : position_named(m.self, which.text_or(""));
  if (position == 0) refuse_position(m.self, "GetItem");
  return item_at(m.self, position);
}

void append_tree(Value entries, Value menu, int level, Path path) {
  if (!path.enter(menu)) return;
  entries.append(array_of(level, 0, menu, class_text(menu)));
  for (int position = 1; position <= item_count(menu); ++position) {
    const TemporaryScope temporaries;
    const Value item = item_at(menu, position);
    entries.append(array_of(level, position, item, is_separator(item) ? kSeparatorCaption : get(item, "caption")));
    if (send(item, "ispopup").is_true()) append_tree(entries, get(item, "data"), level + 1, path);
  }
}

}  // namespace

bool has_position(Value menu, Value position) {
  return position.number_or(0) >= 1 && position.number() <= item_count(menu);
}

Value item_at(Value menu, int position) {
  return position >= 1 && position <= item_count(menu) ? snapshot(menu[kItems][position]) : Value();
}

int position_named(Value menu, std::string_view name) {
  const std::string wanted = item_name(name);
  for (int position = 1; !wanted.empty() && position <= item_count(menu); ++position) {
    if (equal_ignoring_case(get(item_at(menu, position), "itemname").text_or(""), wanted)) return position;
  }
  return 0;
}

Value append_structure(Value entries, Value menu, int level) {
  append_tree(entries, menu, level, {});
  return entries;
}

void add_item_list(Class& c) {
  c.method("additem", additem, 1)
      .method("insitem", insitem, 2)
      .method("setitem", setitem, 2)
      .method("delitem", delitem, 1)
      .method("getitem", getitem, 1)
      .method(
          "itempos", [](Method& m) { return position_of(m.self, m.args[1]); }, 1)
      .access("itemcount", [](Method& m) { return item_count(m.self); });
}

}  // namespace dv::menu
