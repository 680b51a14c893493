// A field variable stands for one field of one open table: `symbol` is the field's number, from 1, and `area` its work
// area. The symbol of the field's name lists the variables of that name, oldest first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "db/drivers/area/work_area.h"
#include "db/engine/table/raw_fields.h"

namespace dv {

// Makes the variable of a field of the current area. The symbol holds it; the driver may use it until it retires it.
// Its contents are borrowed, so whatever text a driver points it at stays the driver's.
//   C        text: the `width + 256 * decimals` bytes at `data`, without a terminator
//   M, V     an empty text of that type
//   N, F     a number of that type, width and decimals
//   8        a number with the decimals of SET DECIMALS
//   2, 4     an integer
//   D, L     a date, a logical
// Another letter raises 204 and gives null.
DVvar* vgsAnnounceField(std::string_view name, int number, char type, int width, int decimals, char* data);

// Tells the current area where the driver keeps the blanks that end the record buffer into which its C fields point.
void vgsAnnounceRecordBlanks(const RecordBlanks& blanks);

// The text of a C field's variable, short of the blanks that end its record buffer as far as its driver knows where
// they begin; nothing for any other value, a copy of a field among them. A text that ends in anything but a blank is
// found in it exactly where it is found in the whole field, and trimming it gives what trimming the field gives, with
// no look at the padding. Inline, as a search over records asks it of each record that it visits.
inline std::optional<std::string_view> text_before_known_blanks(const DVvar* value) {
  const WorkArea* area = value->is_field() ? value->area : nullptr;
  if (!area || !area->recordBlanks.from || value->VAR_TYPE != Type::text) return std::nullopt;
  const RecordBlanks& buffer = area->recordBlanks;
  const std::string_view text = value->text();
  const uintptr_t offset = reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(buffer.record);
  if (offset > buffer.size || text.size() > buffer.size - offset) return std::nullopt;
  return text.substr(0, std::max<size_t>(*buffer.from, offset) - offset);
}

// Releases the driver's newest variable of that name. Whoever still holds it finds NIL there.
void vgsRetireField(Value driver, std::string_view name);

// The value of a field by its symbol. Null, and error 306 with NIL, when the area has no such field.
DVvar* vgsFindAliasField(WorkArea* area, int symbol);
DVvar* vgsFindCurrentField(int symbol, const std::vector<DVvar*>& fields);  // in the current area
DVvar* vgsGetAliasField(WorkArea* area, int symbol);
DVvar* vgsGetField(int symbol);  // of the current area, raw

// A name with ">" or "[" in it is evaluated as an expression. `vgs_errval` after error 342 or 306.
DVvar* vgsGetAliasFieldByName(std::string_view alias, std::string_view name);
DVvar* vgsGetFieldByName(std::string_view name);
DVvar* vgsFindFieldByName(std::string_view name);  // null, silently, for a name that is no symbol

// The variable of the field that `symbol` names in `area`, where reading it runs the common driver's own member and no
// program's code; null for any other, also while a trace is on.
DVvar* vgsPlainField(const WorkArea* area, int symbol);

// Stores through the driver, and answers what it answers.
DVvar* vgsSetField(DVvar* field, DVvar* value);

// One field of an open table, found once, for a command that reads or writes it record after record.
class BoundField {
 public:
  // `number` counts from 1.
  BoundField(const WorkArea* area, int number);
  BoundField(BoundField&& other) noexcept : variable_(std::exchange(other.variable_, nullptr)) {}
  ~BoundField();

  // NIL and false when there is no such field or the table has been closed; false also when the driver refuses.
  Value read() const;
  bool write(Value value) const;

  // The field's variable, for a fast layer that checks it to be its driver's own; null when there is no such field.
  const DVvar* variable() const { return variable_; }

 private:
  bool is_open() const { return variable_ && variable_->area; }

  DVvar* variable_ = nullptr;  // held with one link
};

}  // namespace dv
