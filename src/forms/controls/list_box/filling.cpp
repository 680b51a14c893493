// `_ListBox`: filling the list in one call from an array, or from the records of a table through its driver object.
#include "forms/controls/list_box/list_box.h"

namespace dv::list_box {
namespace {

constexpr const char* kNotATable = "ListBox:FillUsing() par1 is not RDD object;or not NIL or database is not open";

// True when there was room.
bool append_within_limit(Value box, Value record) {
  if (!has_room(box, "ListBox:FillUsing() more items than a list can hold, filling stopped")) return false;
  items_of(box).append(record);
  return true;
}

bool fill_from_array(Value box, Value elements) {
  for (Loop each; const Value element : elements.elements()) {
    each.release_temporaries();
    const Value record = element.is_array() ? record_from(element) : new_record(element);
    if (record[Field::text].is_text() && !append_within_limit(box, record)) return false;
  }
  return true;
}

// The fields that fill an item: numbers, or 0 where none is taken.
struct Fields {
  int text, data, selectable, bitmap;
};

int field_number(Value table, Value field, int fallback) {
  if (field.is_numeric()) return field.integer();
  return field.is_text() ? send(table, "fieldpos", field).integer_or(0) : fallback;
}

bool is_field(Value table, int field) { return field >= 1 && field <= get(table, "fcount").integer_or(0); }
bool is_field_of_type(Value table, int field, const char* type) {
  return is_field(table, field) && send(table, "fieldinfo", 2, field).text_or("") == type;
}

Value field_or(Value table, int field, Value fallback) { return field > 0 ? send(table, "fieldget", field) : fallback; }

// From the current record to the end; the record pointer comes back where it was.
bool fill_from_table(Value box, Value table, const Fields& fields) {
  const Held saved(get(table, "recno"));
  const ScopeExit back([&] { without_break([&] { send(table, "goto", saved); }); });
  for (Loop each; !get(table, "eof").is_true(); send(table, "skip")) {
    each.release_temporaries();
    const Value record =
        array_of(send(table, "fieldget", fields.text), field_or(table, fields.data, {}),
                 field_or(table, fields.selectable, true), field_or(table, fields.bitmap, false), false);
    if (!append_within_limit(box, record)) return false;
  }
  return true;
}

bool is_open_table(Value table) {
  return table.is_object() && !table.is_empty() && table.is_a("dataserver") && get(table, "used").is_true();
}

bool fill_from_table(Value box, Value source, Args fields) {
  const Value table = source.is_object() ? source : call("dbobject");
  if (!is_open_table(table)) {
    vgs_rte(Err::developer_warning, kNotATable);
    return false;
  }
  Fields chosen{field_number(table, fields[0], 1), field_number(table, fields[1], 0), field_number(table, fields[2], 0),
                field_number(table, fields[3], 0)};
  if (!is_field_of_type(table, chosen.text, "C")) {
    vgs_rte(Err::developer_warning, "ListBox:FillUsing() par2 is not a valid field");
    return false;
  }
  if (!is_field(table, chosen.data)) chosen.data = 0;
  if (!is_field_of_type(table, chosen.selectable, "L")) chosen.selectable = 0;
  if (!is_field_of_type(table, chosen.bitmap, "L")) chosen.bitmap = 0;
  return fill_from_table(box, table, chosen);
}

// fillusing(aItems | oTable | NIL, [xTextField], [xDataField], [xSelectableField], [xBitmapField])
Value fill_using(Method& m) {
  set_status(m.self, false);
  const Value source = m.args[1];
  const int before = item_count(m.self);
  bool filled = false;
  if (source.is_array()) {
    filled = fill_from_array(m.self, source);
  } else if (source.is_object() || source.is_nil()) {
    filled = fill_from_table(m.self, source, m.args.from(2));
  } else {
    vgs_rte(Err::developer_warning, "ListBox:FillUsing() invalid par1");
  }
  // A refused source leaves the list as it was; one cut short at the limit keeps the items it gave.
  if (filled || item_count(m.self) != before) entry(m.self, LBox::longest_text) = longest_text(m.self);
  if (!filled) return false;
  entry(m.self, LBox::value_changed) = true;
  set_status(m.self, true);
  display_if_shown(m.self);
  return true;
}

}  // namespace

void add_filling(Class& c) { c.method("fillusing", fill_using, 6).method("listfiles", answers(false), 4); }

}  // namespace dv::list_box
