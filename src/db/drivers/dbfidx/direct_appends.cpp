#include "db/drivers/dbfidx/direct_appends.h"

#include <algorithm>
#include <utility>

#include "core/settings.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/field_codec.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

// What holds for the whole command, since only code of a program could change it: the messages would append and fill
// a record with no lock, key, conversion or commit of its own, and tell nobody.
bool takes_plain_records(const DbfIdxState& table) {
  return table.stat.open && !table.stat.read_only && table.stat.exclusive && table.index_count == 0 &&
         table.papIdx.empty() && !flags.commit_append && !flags.dbwrite_iso && !table.tasks.watched;
}

}  // namespace

DirectAppends::DirectAppends(const WorkArea* area, std::span<const BoundField> fields, std::span<const Place> places) {
  const bool direct = area && area->quickFieldPut && direct_member(*area, &CommonDriverMembers::append) &&
                      direct_member(*area, &CommonDriverMembers::quickfieldput);
  if (!direct || fields.size() != places.size()) return;
  DbfIdxState& table = plain_table_of(area->driverObject);
  if (!takes_plain_records(table)) return;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fills(table, fields[i].variable(), places[i])) return;
  }
  table_ = &table;
}

// A C field of the table's own that takes the whole of its text, so that no error can come of writing it.
bool DirectAppends::fills(const DbfIdxState& table, const DVvar* field, const Place& from) {
  if (!field || !field->area) return false;
  const auto index = static_cast<size_t>(field->symbol) - 1;
  if (index >= table.papFields.size() || table.papFields[index] != field) return false;
  const DbfFieldDescriptor& descriptor = table.fields[index];
  if (descriptor.type != FieldType::character || from.width > descriptor.width()) return false;
  copies_.push_back({index, from});
  return true;
}

// After a record of its own, the change that is pending is that record's, in the window with it.
bool DirectAppends::takes_next() {
  if (appends_left_ == 0 && table_ && stores_without_writing(*table_)) {
    appends_left_ = std::min(room_for_records(*table_), appends_without_writing(*table_));
  }
  return appends_left_ > 0;
}

// What the messages do, in their order, of what they do in this case: no check can fail, no lock is needed, and no
// write can fail. A task that is not nested ends with no failure, and a field put ends with the record changed. From
// the second record of a run on, the change that is stored is of the record that this layer appended before.
void DirectAppends::append(std::string_view record, size_t blanks_from) {
  DbfIdxState& table = *table_;
  --appends_left_;
  table.bof = table.ucRecStat.found = false;
  if (std::exchange(follows_own_, true) && table.ucRecStat.changed) {
    store_appended_change(table);
    add_blank_record(table, table.lastrec + 1, append_in_window);
  } else {
    store_change_without_writing(table);
    add_blank_record(table, table.lastrec + 1);
  }
  vgsSetNetErr(false);
  for (const Copy& copy : copies_) {
    const std::string_view text = record.substr(copy.from.offset, copy.from.width);
    encode_text(table, copy.field, text.substr(0, std::max(blanks_from, copy.from.offset) - copy.from.offset));
  }
  if (table.iTaskDepth == 0) table.tasks.failed = table.tasks.aborted = false;
}

}  // namespace dv
