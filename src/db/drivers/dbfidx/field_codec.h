// Between the bytes of a field and its value. Other programs read and write the same bytes.
//
//   C      text, padded with blanks              L      "T" or "F"; anything but "T" is false
//   N      "%*.*f", after rounding               2, 4   a little-endian integer; 2 reads as unsigned
//   F      "%*.*g", as many digits as fit        8      a little-endian IEEE-754 double
//   D      "YYYYMMDD", or blanks                 M, V   see db/engine/memo/
//
// Fields are counted from 0 here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/settings.h"
#include "core/util/powers.h"
#include "db/engine/table/state.h"

namespace dv {

// Fills the variable of a field of any type but C from the record buffer, and marks it current.
void decode_value(DbfIdxState& table, size_t index);

// The number that the digits of an N or F field stand for, `count` units of their `decimals`-th decimal place, as its
// reading makes it of the digits it took, and a write of such digits gives its variable, so that both agree. The count
// is at most 2^53 and the decimals have a power in kPowersOfTen: both operands are exact, and the one rounding of the
// quotient gives the nearest double, as any exact reading does. A minus before no digit but 0 gives 0.
inline double number_of_units(uint64_t count, size_t decimals, bool negative) {
  const double value = static_cast<double>(count) / kPowersOfTen[decimals];
  return negative && count != 0 ? -value : value;
}

// The number in the bytes of an N or F field, as vgs_atodn reads it.
double field_number(std::string_view bytes);
// Its fast layer, for the way fields are written: blanks, a minus, digits around a point, and nothing after them, with
// at most 2^53 for the digits and 22 decimals. Nothing for anything else, which field_number reads the general way.
std::optional<double> plain_field_number(std::string_view bytes);
// The same for a field with so many decimals, with a layer in front for the bytes as a number with them is written:
// blanks, a minus, the digits, and the point at its place, in at most 20 bytes. That layer answers what
// plain_field_number answers, and nothing for anything else.
double field_number(std::string_view bytes, size_t decimals);
std::optional<double> written_field_number(std::string_view bytes, size_t decimals);
// The layer in front of that one, which reads the last eight bytes at once: what written_field_number answers, for
// 8 to 20 bytes with 1 to 7 decimals, of which all but the last eight are blanks. Nothing for any others.
std::optional<double> word_field_number(std::string_view bytes, size_t decimals);

// Fills the variable of an N field from the record buffer, and marks it current.
inline void decode_number(DbfIdxState& table, size_t index) {
  const DbfFieldDescriptor& field = table.fields[index];
  const std::string_view bytes(table.pucRec.data() + field.offset, field.length_byte);
  table.papFields[index]->payload.number = field_number(bytes, field.decimals_byte);
  table.pucFldChg[index] = true;
}
// Whether a read of a field may convert the text that it reads from the table's code page; while it may
// not, a read answers the field's own variable, as it stands in the record.
inline bool reads_may_convert() { return flags.dbread_iso; }
// Whether decode_field decodes a field of this type from the record buffer alone, reading no file and raising no
// error: a layer in front of a read asks it before it decodes in place. M and V fields read files of their own.
constexpr bool decodes_quietly(FieldType type) {
  switch (type) {
    case FieldType::character:
    case FieldType::numeric:
    case FieldType::floating:
    case FieldType::date:
    case FieldType::logical:
    case FieldType::binary16:
    case FieldType::binary32:
    case FieldType::binary_double: return true;
    default: return false;
  }
}
// Fills the field's variable from the record buffer, and marks it current. Inline, as a C variable points at the bytes
// and needs no more, and an N field, which record loops read the most after those, needs only its number.
inline void decode_field(DbfIdxState& table, size_t index) {
  const FieldType type = table.fields[index].type;
  if (type == FieldType::numeric) return decode_number(table, index);
  if (type != FieldType::character) return decode_value(table, index);
  table.pucFldChg[index] = true;
}

// Stores a value in the current record, which the caller may change. `options` are for a V field: the letter of the
// value's kind, and "Z" to pack it. False after an error, with the record as it was.
bool encode_field(DbfIdxState& table, size_t index, Value value, Value options);

// The step in place of a field put, for a write that needs no options: what the put answers, where the table grants
// the change of the current record quietly, the buffer holds the record for it, and the value is of a type that the
// field takes as it stands, whose encoding raises no error and runs no code of the program's. Nothing, having changed
// nothing, for any other write, which then takes the usual way; the writes of M and V fields, which go to files of
// their own, are all declined.
std::optional<bool> encode_field_quietly(DbfIdxState& table, size_t index, Value value);

// `encode_field` of a text into a C field that is at least as long: what a field put of that text does once it has
// found the field to be the table's, and the text to need no conversion.
bool encode_text(DbfIdxState& table, size_t index, std::string_view text);

// The digits of an N field, before they are aligned: what std::to_chars writes in fixed notation. A number that is
// rounded to those decimals, as a field's number is, is written without it. `last` leaves room for any double.
char* fixed_digits(char* first, char* last, double x, int decimals);

// Points the variable of an M or V field at its text, and marks it current.
void hold_text(DbfIdxState& table, size_t index, std::string text, uint8_t kind = 0);

// In the kind of a V value: it was stored packed.
constexpr uint8_t kPackedKind = 0x80;

}  // namespace dv
