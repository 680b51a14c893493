// `_ListBox`: the item list, the search by text and hot key, and the value of the current item.
#include "builtins/text/replace.h"
#include "core/language/language.h"
#include "core/text/text.h"
#include "core/value/record.h"
#include "forms/controls/list_box/list_box.h"

namespace dv::list_box {
namespace {

constexpr char kHotKeyMarker = '&';
constexpr const char* kFull = "ListBox:AddItem() more items than a list can hold";

// Position 0, or one that is no number where `none_is_current` says so, stands for the current item.
int position_of(Value box, Value position, bool none_is_current = true) {
  if (!is_position(position)) return none_is_current ? current_item(box) : 0;
  return named_item(box, position);
}

void note_change(Value box, std::string_view text) {
  entry(box, LBox::value_changed) = true;
  set_status(box, true);
  const int length = static_cast<int>(text.size());
  if (length > entry(box, LBox::longest_text).integer_or(0)) entry(box, LBox::longest_text) = length;
}

std::string item_text(Value text) { return replaced(replaced(text.text(), "\\&", "&"), "\\<", "&"); }

// additem(cText, [xData]) answers self; additem(cText, nPos, xData, [lSelectable], [lBitmap]) the new item's number.
Value add_item(Method& m) {
  const Value text = m.args[1];
  const std::string shown = text.is_text() ? item_text(text) : "";
  set_status(m.self, false);
  const Value items = items_of(m.self);
  Value result = m.self;
  if (m.args.count() <= 3) {
    if (!text.is_text() || !has_room(m.self, kFull)) return m.self;
    items.append(new_record(shown, m.args[2]));
  } else {
    const Value position = m.args[2];
    if (!text.is_text() || !(is_position(position) || position.is_nil())) return 0;
    if (!has_room(m.self, kFull)) return 0;
    const Value record = new_record(shown, m.args[3]);
    for (const Field field : {Field::selectable, Field::bitmap}) {
      if (const Value given = m.args[static_cast<int>(field) + 1]; given.is_logical()) record[field] = given;
    }
    const int at = position.integer_or(0);
    if (at > items.size()) return 0;
    if (at <= 0) {
      items.append(record);
      result = items.size();
    } else {
      items.append({});
      call("ains", items, at);
      items[at] = record;
      result = at;
    }
  }
  note_change(m.self, shown);
  display_if_shown(m.self);
  return result;
}

// insitem(nPos, cText, [xData], [lSelectable], [lBitmap])
void insert_item(Method& m) { send(m.self, "additem", m.args[2], m.args[1], m.args[3], m.args[4], m.args[5]); }

// Numbers at or after a removed item move up with it, and none stays beyond the last.
void follow_removal(Value box, LBox which, int removed) {
  int number = entry(box, which).integer_or(0);
  if (removed < number) --number;
  entry(box, which) = std::min(number, item_count(box));
}

// deleteitem([nPos]): whether an item was removed.
Value delete_item(Method& m) {
  set_status(m.self, false);
  const Value position = m.args[1];
  const int at = is_position(position) ? named_item(m.self, position) : current_item(m.self);
  if (!has_item(m.self, at)) return false;
  call("adel", items_of(m.self), at);
  items_of(m.self).resize(item_count(m.self) - 1);
  follow_removal(m.self, LBox::current, at);
  follow_removal(m.self, LBox::top_item, at);
  entry(m.self, LBox::longest_text) = longest_text(m.self);
  note_change(m.self, "");
  display_if_shown(m.self);
  return true;
}

void del_item(Method& m) {
  set_status(m.self, false);
  if (is_position(m.args[1])) send(m.self, "deleteitem", m.args[1]);
}

Value clear(Method& m) {
  entry(m.self, LBox::items) = make_array();
  for (const LBox zero : {LBox::current, LBox::top_item, LBox::selected_count, LBox::longest_text}) {
    entry(m.self, zero) = 0;
  }
  display_if_shown(m.self);
  return true;
}

// The record of the item at a position, or NIL.
Value record_at(Method& m) {
  set_status(m.self, false);
  const int at = position_of(m.self, m.args[1]);
  if (!has_item(m.self, at)) return {};
  set_status(m.self, true);
  return items_of(m.self)[at];
}

Value get_item(Method& m) { return record_at(m); }

Value get_text(Method& m) {
  const Value record = record_at(m);
  return record.is_nil() ? Value("") : Value(record[Field::text]);
}

Value get_data(Method& m) {
  const Value record = record_at(m);
  return record.is_nil() ? Value() : Value(record[Field::data]);
}

Value get_item_value(Method& m) { return send(m.self, "getdata", m.args[1]); }

// setitem(nPos, aItem, [lRedraw])
void set_item(Method& m) {
  const bool redraw = m.args.logical_or(3, true);
  set_status(m.self, false);
  const Value position = m.args[1], elements = m.args[2];
  if (!is_position(position) || !has_item(m.self, position.integer()) || elements.size() == 0) {
    vgs_rte(Err::developer_warning, "ListBox:SetItem(nPos,aItem) invalid par1 or par2");
    return;
  }
  const Value record = record_from(elements);
  if (!record[Field::text].is_text()) {
    vgs_rte(Err::developer_warning, "ListBox:SetItem(nPos,aItem) 1st arr element not char");
    return;
  }
  items_of(m.self)[position.integer()] = record;
  note_change(m.self, record[Field::text].text());
  if (redraw) display_if_shown(m.self);
}

// settext(nPos, cText, [lRedraw]): position 0 is the current item.
void set_text(Method& m) {
  const bool redraw = m.args.logical_or(3, true);
  set_status(m.self, false);
  const Value position = m.args[1], text = m.args[2];
  const int at = is_position(position) ? position_of(m.self, position) : 0;
  if (!text.is_text() || !has_item(m.self, at)) {
    vgs_rte(Err::developer_warning, "ListBox:SetText(nPos,cText) invalid par1 or par2");
    return;
  }
  items_of(m.self)[at][Field::text] = text;
  note_change(m.self, text.text());
  if (redraw) display_if_shown(m.self);
}

// setdata(nPos, xData, [lSelectable], [lBitmap]): neither draws nor marks a change.
void set_data(Method& m) {
  set_status(m.self, false);
  const Value position = m.args[1];
  if (!is_position(position) || !has_item(m.self, position.integer())) return;
  const Value record = items_of(m.self)[position.integer()];
  record[Field::data] = m.args[2];
  if (m.args[3].is_logical()) record[Field::selectable] = m.args[3];
  if (m.args[4].is_logical()) record[Field::bitmap] = m.args[4];
  set_status(m.self, true);
}

// The character that an "&" marks, or 0. "& " and "&&" mark nothing, and the search goes on after the pair.
char hot_key_of(std::string_view text) {
  for (size_t at = text.find(kHotKeyMarker); at != text.npos && at + 1 < text.size();
       at = text.find(kHotKeyMarker, at + 2)) {
    const char next = text[at + 1];
    if (next != ' ' && next != kHotKeyMarker) return next;
  }
  return '\0';
}

struct Search {
  std::string text;
  bool ignore_case, exact, hot_key, ignore_leading, selectable_only;
};

bool matches_hot_key(const Search& search, std::string_view item) {
  const char key = hot_key_of(item);
  return key != '\0' && national_upper(search.text) == national_upper(std::string_view(&key, 1));
}

bool matches_text(const Search& search, std::string_view original) {
  std::string item(search.ignore_leading ? left_trimmed(original) : original);
  if (search.ignore_case) item = national_upper(item);
  if (search.exact) item = std::string(right_trimmed(item));
  const bool match = search.exact
                         ? item == search.text
                         : item.compare(0, search.text.size(), search.text) == 0 && item.size() >= search.text.size();
  return match || (search.ignore_leading && item.empty() && !original.empty() && search.text == " ");
}

// From `start` to the last item, then from the first up to the one before `start`. A start beyond the last item
// finds nothing; one before the first is refused as item 0 is, once, however far before it lies.
template <class Test>
int first_from(Value box, int start, Test test) {
  const int last = item_count(box);
  if (start > last) return 0;
  for (int i = std::max(start, 0); i <= last; ++i) {
    if (test(i)) return i;
  }
  for (int i = 1; i < start && start > 1; ++i) {
    if (test(i)) return i;
  }
  return 0;
}

// findtext(cText, [nStart], [lCaseSensitive], [lExact], [lHotKey], [lIgnoreLeading], [lSelectableOnly])
Value find_text(Method& m) {
  set_status(m.self, false);
  if (!m.args.is_text(1)) return 0;
  Search search{"",
                m.args[3].is_logical() && !m.args[3].logical(),
                m.args.logical_or(4, false),
                m.args.logical_or(5, true),
                m.args.logical_or(6, false),
                m.args.logical_or(7, false)};
  search.text = search.ignore_case ? national_upper(m.args.text(1)) : m.args[1].string();
  if (search.exact) search.text = std::string(right_trimmed(search.text));
  const int start = is_position(m.args[2]) ? m.args.integer(2) : 1;
  const Value box = m.self;
  const auto may_choose = [&](int i) { return !search.selectable_only || send(box, "itemselectable", i).is_true(); };
  const auto text_of = [box](int i) { return Value(items_of(box)[i][Field::text]).string(); };

  if (search.hot_key && search.text.size() == 1) {
    const int found =
        first_from(box, start, [&](int i) { return matches_hot_key(search, text_of(i)) && may_choose(i); });
    if (found > 0) return found;
  }
  return first_from(box, start, [&](int i) {
    if (!matches_text(search, text_of(i))) return false;
    set_status(box, true);
    return may_choose(i);
  });
}

// finditem(cText, [lExact]): case-sensitive, from the first item.
Value find_item(Method& m) { return send(m.self, "findtext", m.args[1], 1, true, m.args.logical_or(2, true)); }

Value value(Method& m) {
  const int current = current_item(m.self);
  return current < 1 ? Value() : Value(items_of(m.self)[current][Field::data]);
}

Value assign_value(Method& m) {
  set_status(m.self, false);
  const int current = current_item(m.self);
  if (current > 0) {
    items_of(m.self)[current][Field::data] = m.args[1];
    set_status(m.self, true);
  }
  return {};
}

Value assign_text_value(Method& m) {
  put(m.self, "currentite", m.args[1]);
  return {};
}

// More than one item, and one of them can be chosen.
Value type_out(Method& m) {
  if (item_count(m.self) <= 1) return false;
  for (const Value item : items_of(m.self).elements()) {
    if (item[Field::selectable].is_true()) return true;
  }
  return false;
}

Value assign_value_changed(Method& m) {
  if (m.args[1].is_logical()) entry(m.self, LBox::value_changed) = m.args[1];
  return {};
}

}  // namespace

bool has_room(Value box, const char* refusal) {
  if (item_count(box) < kMaxElements) return true;
  vgs_rte(Err::out_of_range, refusal);
  return false;
}

void add_items(Class& c) {
  c.method("additem", add_item, 6)
      .method("insitem", insert_item, 6)
      .method("deleteitem", delete_item, 2)
      .method("delitem", del_item, 2)
      .method("clear", clear, 1)
      .method("getitem", get_item, 2)
      .method("gettext", get_text, 2)
      .method("getdata", get_data, 2)
      .method("getitemvalue", get_item_value, 2)
      .method("setitem", set_item, 4)
      .method("settext", set_text, 4)
      .method("setdata", set_data, 5)
      .method("findtext", find_text, 8)
      .method("finditem", find_item, 3)
      .access("itemcount", [](Method& m) -> Value { return item_count(m.self); })
      .access("value", value)
      .assign("value", assign_value)
      .access("textvalue", [](Method& m) { return get(m.self, "currentite"); })
      .assign("textvalue", assign_text_value)
      .access("typeout", type_out)
      .access("valuechang", [](Method& m) -> Value { return entry(m.self, LBox::value_changed); })
      .assign("valuechang", assign_value_changed);
}

}  // namespace dv::list_box
