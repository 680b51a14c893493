// `_ListBox`: the current item, moves that skip what cannot be chosen, the selected flags, and the modal run.
#include "core/keyboard/keys.h"
#include "forms/controls/list_box/list_box.h"

namespace dv::list_box {
namespace {

// Besides Tab and Shift+Tab, these open and close a drop-down list by default.
constexpr int kHashKey = '#', kCaretKey = '^';

bool is_chosen(Value item) { return item.size() >= kFieldCount && item[Field::selected].is_true(); }

void make_current(Value box, int number) { put(box, "curritemno", number); }

// Every move of the current item comes here, also one to the item that is current already.
Value assign_current(Method& m) {
  set_status(m.self, false);
  const Value number = m.args[1];
  if (!is_position(number) || !has_item(m.self, number.integer())) return {};
  entry(m.self, LBox::current) = number.integer();
  set_status(m.self, true);
  entry(m.self, LBox::value_changed) = true;
  display_if_shown(m.self);
  const Value block = entry(m.self, LBox::select_block);
  if (!block.is_nil() && entry(m.self, LBox::widget).is_nil()) eval(block, m.self, current_item(m.self));
  return {};
}

// select(nItem): held to the items, whether or not that one can be chosen.
void select(Method& m) {
  const Value number = m.args[1];
  if (!is_position(number)) return;
  const int count = item_count(m.self);
  const int wanted = number.integer();
  make_current(m.self, wanted < 1 ? std::min(1, count) : std::min(wanted, count));
}

Value select_item(Method& m) {
  send(m.self, "select", m.args[1]);
  return is_position(m.args[1]) && current_item(m.self) == m.args.number(1);
}

void clear_hits(Value box) {
  set_status(box, false);
  entry(box, LBox::hit_top) = false;
  entry(box, LBox::hit_bottom) = false;
}

// At the end of the list the current item stays on the last one that can be chosen, which is assigned again.
void next_item(Method& m) {
  const Value box = m.self;
  clear_hits(box);
  const int count = item_count(box);
  int n = current_item(box) + 1;
  while (n <= count && !is_selectable(box, n)) ++n;
  if (n > count) {
    entry(box, LBox::hit_bottom) = true;
    n = count;
  }
  for (; n > 0 && !is_selectable(box, n); --n) entry(box, LBox::hit_bottom) = true;
  if (n < 1) {
    entry(box, LBox::hit_top) = true;
  } else {
    make_current(box, n);
  }
  set_status(box, true);
}

void previous_item(Method& m) {
  const Value box = m.self;
  clear_hits(box);
  const int count = item_count(box);
  int n = current_item(box) - 1;
  while (n > 0 && !is_selectable(box, n)) --n;
  if (n < 1) {
    entry(box, LBox::hit_top) = true;
    n = std::max(1, current_item(box));
  }
  for (; n <= count && !is_selectable(box, n); ++n) entry(box, LBox::hit_top) = true;
  if (n > count) {
    entry(box, LBox::hit_bottom) = true;
  } else {
    make_current(box, n);
  }
  set_status(box, true);
}

Value first_item(Method& m) {
  for (int n = 1; n <= item_count(m.self); ++n) {
    if (is_selectable(m.self, n)) return send(m.self, "select", n), n;
  }
  return 0;
}

// With nothing to choose it answers 0 and still makes the first item current.
Value last_item(Method& m) {
  int n = item_count(m.self);
  while (n > 0 && !is_selectable(m.self, n)) --n;
  send(m.self, "select", std::max(1, n));
  return n;
}

// settop(nItem): 0 stands for the current item.
Value set_top(Method& m) {
  set_status(m.self, false);
  const Value number = m.args[1];
  if (!is_position(number)) return false;
  const int wanted = named_item(m.self, number);
  if (!has_item(m.self, wanted)) return false;
  entry(m.self, LBox::top_item) = wanted;
  set_status(m.self, true);
  return true;
}

// itemselectable(nItem, [lSelectable]): the flag as it was.
Value item_selectable(Method& m) {
  const Value number = m.args[1];
  if (!is_position(number) || number.number() <= 0 || !has_item(m.self, number.integer())) return false;
  Var selectable = items_of(m.self)[number.integer()][Field::selectable];
  const Value before = snapshot(selectable);
  if (m.args[2].is_logical()) selectable = m.args[2];
  return before;
}

// changeselected(oRange, [lSelect])
Value change_selected(Method& m) {
  set_status(m.self, false);
  const Value range = m.args[1];
  if (!range.is_object() || !range.is_a("range")) return false;
  const int from = get(range, "min").integer_or(0), to = get(range, "max").integer_or(0);
  if (!has_item(m.self, from) || to < from || to > item_count(m.self)) return false;
  const bool chosen = m.args.logical_or(2, true);
  for (int n = from; n <= to; ++n) {
    if (const Value item = items_of(m.self)[n]; item.size() >= kFieldCount) item[Field::selected] = chosen;
  }
  display_if_shown(m.self);
  set_status(m.self, true);
  return true;
}

Value clear_selection(Method& m) {
  set_status(m.self, false);
  for (const Value item : items_of(m.self).elements()) {
    if (item.size() >= kFieldCount) item[Field::selected] = false;
  }
  entry(m.self, LBox::selected_count) = 0;
  display_if_shown(m.self);
  set_status(m.self, true);
  return true;
}

// deselectitem([nItem]): 0 or no number is the current item.
Value deselect_item(Method& m) {
  set_status(m.self, false);
  const Value number = m.args[1];
  const int n = is_position(number) ? named_item(m.self, number) : current_item(m.self);
  if (!has_item(m.self, n)) return false;
  if (const Value item = items_of(m.self)[n]; item.size() >= kFieldCount) item[Field::selected] = false;
  set_status(m.self, true);
  return true;
}

int selected_after(Value box, int after) {
  for (int n = after + 1; n <= item_count(box); ++n) {
    if (is_chosen(items_of(box)[n])) return n;
  }
  return 0;
}

Value first_selected(Method& m) { return selected_after(m.self, 0); }

// nextselected([nAfter]): without a number, after the first selected item. Past the last item none follows.
Value next_selected(Method& m) {
  const int count = item_count(m.self);
  const int after = is_position(m.args[1]) ? m.args.integer_within(1, 0, count, 0)
                                           : send(m.self, "firstselected").integer_within(0, count, 0);
  return after > 0 ? selected_after(m.self, after) : 0;
}

Value selected_count(Method& m) {
  int count = 0;
  for (const Value item : items_of(m.self).elements()) count += is_chosen(item);
  entry(m.self, LBox::selected_count) = count;
  return count;
}

Value selected_first(Method& m) {
  const int first = selected_after(m.self, 0);
  entry(m.self, LBox::selected_first) = first > 0 ? Value(items_of(m.self)[first][Field::text]) : Value("");
  return entry(m.self, LBox::selected_first);
}

// selectbysi and selectbysp: the ASSIGN answers self.
void add_switch(Class& c, const char* name, LBox which) {
  c.read_only(name, {kClassData, which}).assign(name, [which](Method& m) {
    if (m.args[1].is_logical()) entry(m.self, which) = m.args[1];
    return m.self;
  });
}

Value run_handler(Block& b) { return call("listboxhandler", b.param(0), b.param(1), b.param(2), b.param(3)); }

// The keys that open and close a drop-down list. READ gives its reader none, so that Tab and Shift+Tab leave the
// list there as they leave any other field; run by itself a list takes the defaults.
Value keys_or(Value box, Value keys, Value fallback) {
  if (keys.is_numeric() || keys.is_array()) return keys;
  return control::is_read_by_read(box) ? Value() : fallback;
}

// show([xOpenKeys], [xCloseKeys]): what the input block answers; by default the item chosen, or 0.
Value show(Method& m) {
  const Value box = m.self;
  if (entry(box, LBox::input_block).is_nil())
    entry(box, LBox::input_block) = make_block({.parameters = 4}, run_handler);
  const Value open = keys_or(box, m.args[1], array_of(key::tab, kHashKey));
  const Value close = keys_or(box, m.args[2], array_of(key::shift_tab, kCaretKey));
  if (current_item(box) == 0) send(box, "select", 1);
  send(box, "setfocus");
  send(box, "display");
  const Value result = eval(entry(box, LBox::input_block), box, current_item(box), open, close);
  send(box, "killfocus");
  return result;
}

void gui_var_to_object(Method& m) {
  Value number = control::variable_value(m.self);
  if (!number.is_numeric()) {
    vgs_rte(Err::developer_warning, "GET variable type should be numeric, assuming 1");
    number = 1;
  }
  DV_TRACE(kTraceObjects, "ListBox:GuiVar2obj() seek for 'CurrItemNo' %s\n", vgsCallstack());
  make_current(m.self, number.integer());
}

void gui_object_to_var(Method& m) { control::store_in_variable(m.self, get(m.self, "buffer")); }

}  // namespace

void add_navigation(Class& c) {
  c.access("curritemno", [](Method& m) -> Value { return current_item(m.self); })
      .assign("curritemno", assign_current)
      .access("currentite", [](Method& m) { return send(m.self, "gettext", 0); })
      .assign("currentite", [](Method& m) { return send(m.self, "settext", 0, m.args[1]); })
      .access("currenttex", answers(""))
      .assign("currenttex", answers({}))
      .method("select", select, 2)
      .method("selectitem", select_item, 2)
      .method("nextitem", next_item, 1)
      .method("previtem", previous_item, 1)
      .method("firstitem", first_item, 1)
      .method("lastitem", last_item, 1)
      .read_only("hittop", {kClassData, LBox::hit_top})
      .read_only("hitbottom", {kClassData, LBox::hit_bottom})
      .method("settop", set_top, 2)
      .access("topitem", [](Method& m) -> Value { return item_count(m.self) == 0 ? 0 : 1; })
      .assign("topitem", [](Method& m) { return send(m.self, "settop", m.args[1]); })
      .method(
          "scroll", [](Method& m) { set_status(m.self, false); }, 2)
      .method("itemselectable", item_selectable, 3)
      .method("changeselected", change_selected, 3)
      .method("clearselection", clear_selection, 1)
      .method("deselectitem", deselect_item, 2)
      .method("firstselected", first_selected, 1)
      .method("nextselected", next_selected, 2)
      .access("selectedco", selected_count)
      .access("selectedfi", selected_first)
      .access("filterkeys", answers(false))
      .assign("filterkeys", answers({}))
      .access("modified", answers(false))
      .assign("modified", answers(false))
      .method("show", show, 3)
      .method(
          "exec", [](Method& m) { return send(m.self, "show", m.args[1], m.args[2]); }, 3)
      .method("guivar2obj", gui_var_to_object, 1)
      .method("guiobj2var", gui_object_to_var, 1);
  add_switch(c, "selectbysi", LBox::select_by_click);
  add_switch(c, "selectbysp", LBox::select_by_space);
}

}  // namespace dv::list_box
