#include "builtins/text/packing.h"
#include "core/bytes.h"
#include "core/text/text.h"
#include "core/util/powers.h"
#include "core/value/budget.h"
#include "db/drivers/dbfidx/field_codec.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/memo/dbv.h"

namespace dv {
namespace {

struct StoredText : MemoText {
  uint8_t kind = 0;
};

StoredText read_memo(DbfIdxState& table, const char* field) { return {dbt_read(table, load_memo_block(field))}; }

// An expression that a file brought pays for what it unpacks, and one that would unpack more than it may build has
// spent its budget, which ends its evaluation; the error is told once, as for any text that it makes.
[[gnu::cold, gnu::noinline]] void refuse_unpacking(DbfIdxState& table, const DbvReference& value, size_t length) {
  if (is_spent()) return;
  table.fail("FieldGet()", Err::string_too_long,
             format("%s;the packed value at %u unpacks to %zu bytes, more than may be made", table.dbv.path().c_str(),
                    value.offset, length));
  (void)afford(&Budget::bytes, length);
}

StoredText read_variable(DbfIdxState& table, const char* field) {
  const DbvReference value = DbvReference::load(field);
  const auto kind = static_cast<uint8_t>(value.kind);
  std::optional<std::string> bytes = DbvRead(table, value);
  if (!bytes) return {};
  if (!value.packed && !is_packed(*bytes)) return {{std::move(*bytes), true}, kind};

  Unpacked unpacked = unpack_text(*bytes, unpacking_limit());
  if (unpacked.outcome == Unpacked::too_long) return refuse_unpacking(table, value, unpacked.length), StoredText();
  (void)afford(&Budget::bytes, unpacked.length);
  // A text is only ever packed to make it shorter, so it cannot be empty.
  const bool unpacked_whole = unpacked.outcome == Unpacked::done && !unpacked.text.empty();
  if (value.packed && value.offset != 0 && (!is_packed(*bytes) || !unpacked_whole)) {
    table.fail("FieldGet()", Err::file_read,
               format("%s;the packed value at %u is damaged", table.dbv.path().c_str(), value.offset), ErrorKind::io);
    return {};
  }
  std::string& text = unpacked.outcome == Unpacked::done ? unpacked.text : *bytes;
  return {{std::move(text), true}, static_cast<uint8_t>(kind | kPackedKind)};
}

// An error block that looks at the field finds it empty, and does not run into the same error again. Every later read
// does, also after a BREAK, so that a damaged text never passes for the stored one. Out of line, as the failure below
// is, so that the reading of the other types keeps a short entry.
[[gnu::noinline]] void decode_text(DbfIdxState& table, size_t index,
                                   StoredText (*read)(DbfIdxState&, const char* field)) {
  const DVvar* variable = table.papFields[index];
  const auto is_open = [&] { return index < table.papFields.size() && table.papFields[index] == variable; };
  bool whole = false;
  const ScopeExit mark([&] { is_open() && (table.pucFldChg[index] = whole); });
  hold_text(table, index, {});
  StoredText stored = read(table, table.pucRec.data() + table.fields[index].offset);
  if (is_open()) hold_text(table, index, std::move(stored.text), stored.kind);
  whole = stored.whole;
}

// The error names the place of the read that met the type.
[[gnu::cold, gnu::noinline]] void fail_field_type(DbfIdxState& table, FieldType type, SourceLine where) {
  table.fail("FieldGet()", Err::illegal_field_type, format("unknown field type '%c'", letter(type)),
             ErrorKind::run_time, where);
}

// Beyond these a significand or a power of ten is no longer exact as a double.
constexpr uint64_t kExactSignificand = uint64_t{1} << 53;
constexpr size_t kExactPowerOfTen = std::size(kPowersOfTen) - 1;
constexpr size_t kSafeDigits = 19;  // no more of them overflow 64 bits

}  // namespace

std::optional<double> plain_field_number(std::string_view bytes) {
  const char* next = bytes.data();
  const char* const end = next + bytes.size();
  const auto skip = [&](char c) {
    while (next != end && *next == c) ++next;
  };
  uint64_t digits = 0;
  const auto take_digits = [&] {
    const char* const from = next;
    for (; next != end && is_ascii_digit(*next); ++next) digits = digits * 10 + static_cast<uint8_t>(*next - '0');
    return static_cast<size_t>(next - from);
  };
  skip(' ');
  const bool negative = next != end && *next == '-';
  next += negative;
  skip('0');
  size_t significant = take_digits();
  size_t decimals = 0;
  if (next != end && *next == '.') {
    const char* const fraction = ++next;
    if (significant == 0) skip('0');
    significant += take_digits();
    decimals = static_cast<size_t>(next - fraction);
  }
  if (next != end || significant > kSafeDigits || digits > kExactSignificand || decimals > kExactPowerOfTen) {
    return std::nullopt;
  }
  return number_of_units(digits, decimals, negative);
}

// With the fast layer in place, as every read of an N field runs it.
[[gnu::flatten]] double field_number(std::string_view bytes) {
  const std::optional<double> plain = plain_field_number(bytes);
  return plain ? *plain : vgs_atodn(bytes);
}

// The point stands where the decimals put it, so it ends both the blanks and the digits before it, and no test of the
// end is needed until it.
std::optional<double> written_field_number(std::string_view bytes, size_t decimals) {
  if (decimals == 0 || decimals >= bytes.size() || bytes.size() > kSafeDigits + 1) return std::nullopt;
  const char* next = bytes.data();
  const char* const point = next + bytes.size() - decimals - 1;
  if (*point != '.') return std::nullopt;
  while (*next == ' ') ++next;
  const bool negative = *next == '-';
  next += negative;
  uint64_t digits = 0;
  for (uint64_t digit; (digit = uint64_t{static_cast<uint8_t>(*next)} - '0') <= 9; ++next) digits = digits * 10 + digit;
  if (next != point) return std::nullopt;
  for (const char* const end = point + 1 + decimals; ++next != end;) {
    const uint64_t digit = uint64_t{static_cast<uint8_t>(*next)} - '0';
    if (digit > 9) return std::nullopt;
    digits = digits * 10 + digit;
  }
  // No more than 19 digits fit in the width, so they have not overflowed.
  if (digits > kExactSignificand) return std::nullopt;
  return number_of_units(digits, decimals, negative);
}

double field_number(std::string_view bytes, size_t decimals) {
  const std::optional<double> written = written_field_number(bytes, decimals);
  return written ? *written : field_number(bytes);
}

void hold_text(DbfIdxState& table, size_t index, std::string text, uint8_t kind) {
  std::string& held = table.field_texts[index] = std::move(text);
  DVvar& variable = *table.papFields[index];
  variable.payload.text.data = held.data();
  variable.len = static_cast<int32_t>(held.size() + 1);
  variable.isNil = kind;
  table.pucFldChg[index] = true;
}

// Built as one function, with the reading of a number in place: a condition decodes its N fields for every record.
[[gnu::flatten]] void decode_value(DbfIdxState& table, size_t index) {
  const DbfFieldDescriptor& field = table.fields[index];
  const char* bytes = table.pucRec.data() + field.offset;
  DVvar::Payload& value = table.papFields[index]->payload;
  table.pucFldChg[index] = true;
  switch (field.type) {
    case FieldType::character: return;  // the variable points at the bytes
    case FieldType::numeric: return decode_number(table, index);
    case FieldType::floating: value.number = field_number({bytes, field.width()}, field.decimals()); return;
    case FieldType::date: value.integer = vgsDtos2Date({bytes, field.width()}); return;
    case FieldType::logical: value.integer = *bytes == 'T'; return;
    case FieldType::binary16: value.integer = load_le<uint16_t>(bytes); return;
    case FieldType::binary32: value.integer = load_le<int32_t>(bytes); return;
    case FieldType::binary_double: value.number = vgs_ieee2double(bytes); return;
    case FieldType::memo: return decode_text(table, index, read_memo);
    case FieldType::variable: return decode_text(table, index, read_variable);
  }
  fail_field_type(table, field.type, SourceLine::here());
}

}  // namespace dv
