// `_StatusBar`: a row of items, and five kinds of message of which the most urgent counts.
#include "io/base/status_bar.h"

#include "core/language/language.h"
#include "core/runtime.h"
#include "core/status.h"
#include "io/base/font.h"
#include "io/base/members.h"
#include "io/console/positions.h"

namespace dv {
namespace {

using namespace status_bar;

// By urgency. `setmessage` numbers them from 1.
constexpr struct {
  Name property;
  Place place;
} kMessages[] = {{"menutext", kMenuText},
                 {"errortext", kErrorText},
                 {"transient", kTransientText},
                 {"controltex", kControlText},
                 {"permanentt", kPermanentText}};
constexpr int kTransientKind = 3;

constexpr Rule kColorOrNil{.nil_too = true, .test = [](Value, Value color) { return color.is_a("_Color"); }};

void forget_items(Value bar) {
  kItems.in(bar) = make_array();
  kLastId.in(bar) = 0;
  for (int type = kUserItem; type <= kLastItemType; ++type) mark_of(type).in(bar) = 0;
}

// init([oOwner])
void init(Method& m) {
  const Value bar = m.self;
  bar[kClassData] = make_array(kSize);
  kTag.in(bar) = "StatusBar";
  kEnabled.in(bar) = gui_mode();
  if (m.args[1].is_object()) kOwner.in(bar) = m.args[1];
  kColor.in(bar) = call("iscolor").is_true() ? "B/W" : "N/W";
  kErrorFlag.in(bar) = kInsertMode.in(bar) = false;
  kText.in(bar) = "";
  for (const auto& message : kMessages) message.place.in(bar) = "";
  kRow.in(bar) = call("maxrow", true);
  kTimeout.in(bar) = make_number(-1, 1);
  kExpiry.in(bar) = 0;
  forget_items(bar);
}

int type_of(Value item) { return get(item, "type").integer(); }

// The first position in the list whose item passes the test, or 0.
template <class Test>
int find_position(Value bar, Test passes) {
  for (int position = 1; position <= kItems.in(bar).size(); ++position) {
    if (passes(kItems.in(bar)[position])) return position;
  }
  return 0;
}

// A key is an item's name, its id, or its type with a minus sign.
int position_of(Value bar, Value key) {
  if (key.is_empty() || !(key.is_text() || key.is_numeric())) return 0;
  return find_position(bar, [key](Value item) {
    if (key.is_text()) return get(item, "namesym") == national_upper(key.text());
    return key.number() > 0 ? get(item, "itemid") == key : type_of(item) == -key.number();
  });
}

// getitem(xKey): the item, or NIL.
Value getitem(Method& m) {
  const int position = position_of(m.self, m.args[1]);
  return position > 0 ? kItems.in(m.self)[position] : Value();
}

// additem(oItem): the item's id, or 0 when it is refused. The bar supplies what the item lacks.
Value additem(Method& m) {
  const Value bar = m.self, item = m.args[1];
  if (!item.is_a("_StatBarItem")) return 0;
  const int type = type_of(item);
  if (Var mark = mark_of(type).in(bar); mark.is_empty()) {
    mark = kItems.in(bar).size() + 1;
  } else if (type != kUserItem) {
    return 0;
  }

  kLastId.in(bar) += 1;
  if (get(item, "itemid") <= 0) put(item, "itemid", kLastId.in(bar));
  if (get(item, "timeout") < 0 && kTimeout.in(bar) > 0) put(item, "timeout", kTimeout.in(bar));
  if (get(item, "colorspec").is_empty()) put(item, "colorspec", get(bar, "colorspec"));
  send(item, "_internal", status_item::kRow.position, kRow.in(bar));
  kItems.in(bar).append(item);
  return get(item, "itemid");
}

// deleteitem(xKey): whether there was such an item.
Value deleteitem(Method& m) {
  const int position = position_of(m.self, m.args[1]);
  if (position == 0) return false;
  const Value items = snapshot(kItems.in(m.self));
  const int type = type_of(items[position]);
  send(items[position], "axit");
  call("adel", items, position);
  items.resize(items.size() - 1);
  mark_of(type).in(m.self) = find_position(m.self, [type](Value item) { return type_of(item) == type; });
  return true;
}

void clearitems(Method& m) {
  for (const Value item : snapshot(kItems.in(m.self)).elements()) send(item, "axit");
  forget_items(m.self);
}

// settext([cText], xKey): the item's text afterwards, or NIL without such an item.
Value settext(Method& m) {
  const Value item = send(m.self, "getitem", m.args[2]);
  if (!item.is_object()) return {};
  if (m.args.is_text(1)) put(item, "data", m.args[1]);
  return get(item, "data");
}

// setmessage(cText, [nKind])
void setmessage(Method& m) {
  const int kind = m.args.integer_or(2, kTransientKind);
  const bool known = kind >= 1 && kind <= std::ssize(kMessages);
  put(m.self, kMessages[(known ? kind : kTransientKind) - 1].property, m.args[1]);
}

void choose_text(Method& m) {
  const auto first =
      std::ranges::find_if(kMessages, [&](const auto& each) { return !each.place.in(m.self).is_empty(); });
  kText.in(m.self) = first != std::end(kMessages) ? first->place.in(m.self) : Value("");
}

void text_changed(Method& m) { send(m.self, "_display"); }

// row([nRow], [xUnit]): items keep the row that they were added with.
Value row(Method& m) {
  store_position(kVertical, kRow.in(m.self), m.args[1], m.args[2]);
  return position_in_unit(kVertical, kRow.in(m.self), m.args[2]);
}

void set_position(Method& m) {
  if (m.args[1].is_a("Rectangle")) send(m.self, "row", get(m.args[1], "top"), true);
}

void set_enabled(Method& m) {
  if (m.args[1].is_logical()) send(m.self, m.args[1].logical() ? Name("enable") : Name("disable"));
}

Value insert_mode(Method& m) {
  return mark_of(kInsertModeItem).in(m.self).is_empty() ? Value() : kInsertMode.in(m.self);
}

void add_properties(Class& c) {
  c.property("colorspec", silent(kColor, only(Type::text)))
      .property("errormessa", silent(kErrorFlag, only(Type::logical)))
      .property("font", silent(kFont, kGuiFontOrNil))
      .property("keyindicat", silent(kKeyColor, kColorOrNil))
      .property("timeout", silent(kTimeout, at_least(0), [](Method& m) { note_expiry(m, kExpiry); }))
      .read_only("owner", kOwner)
      .read_only("enabled", kEnabled)
      .assign("enabled", answering_nil(set_enabled))
      .read_only("textvalue", kText)
      .assign("textvalue", answering_nil([](Method& m) { put(m.self, "transient", m.args[1]); }))
      .access("row", [](Method& m) { return send(m.self, "row"); })
      .assign("row", answering_nil([](Method& m) { send(m.self, "row", m.args[1]); }))
      .access("insertmode", insert_mode)
      .assign("insertmode", answers({}))
      .access("origin", answers({}))
      .assign("origin", answers({}))
      .assign("position", answering_nil(set_position))
      .access("itemcount", [](Method& m) -> Value { return kItems.in(m.self).size(); })
      .access("length", [](Method& m) -> Value { return kText.in(m.self).text().size(); })
      .access("horizontal", answers(1))
      .access("itemborder", answers(1))
      .access("size", answers(0))
      .access("verticalbo", answers(0));
  for (const auto& [property, place] : kMessages) {
    c.property(property.text(), silent(place, only(Type::text), text_changed));
  }
}

}  // namespace

DV_CLASS(_StatusBar, _statusbar) {
  c.exported(Ivar{"cargo"})
      .variable(kClassData)
      .method("init", init, 1)
      .method("additem", additem, 1)
      .method("getitem", getitem, 1)
      .method("getallitems", [](Method& m) { return call("aclone", kItems.in(m.self)); })
      .method("deleteitem", deleteitem, 1)
      .method("clearitems", clearitems)
      .method("clear", [](Method& m) { return send(m.self, "clearitems"); })
      .method("settext", settext, 2)
      .method("setmessage", answering_nil(setmessage), 2)
      .method("_display", answering_nil(choose_text))
      .method("row", row, 2)
      .method("enable", answering_nil([](Method& m) { kEnabled.in(m.self) = true; }))
      .method("disable", answering_nil([](Method& m) { kEnabled.in(m.self) = false; }))
      .method("setfocus", [](Method&) {})
      .method("startclock", answers(false), 1)
      .method("stopclock", answers(false));
  for (const char* hook : {"show", "hide", "displaykeyboard", "displaymemory", "displaymessage", "displayposition",
                           "displaytime", "refreshmemorydisplay", "getitemboundingbox", "setpair"}) {
    c.method(hook, answers({}));
  }
  add_properties(c);
}

}  // namespace dv
