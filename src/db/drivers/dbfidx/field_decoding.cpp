#include <array>
#include <new>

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
[[gnu::cold]] void refuse_unpacking(DbfIdxState& table, const DbvReference& value, size_t length) {
  if (is_spent()) return;
  table.fail("FieldGet()", Err::string_too_long,
             format("%s;the packed value at %u unpacks to %zu bytes, more than may be made", table.dbv.path().c_str(),
                    value.offset, length));
  (void)afford(&Budget::bytes, length);
}

[[gnu::cold]] void report_damage(DbfIdxState& table, const DbvReference& value) {
  table.fail("FieldGet()", Err::file_read,
             format("%s;the packed value at %u is damaged", table.dbv.path().c_str(), value.offset), ErrorKind::io);
}

// The text is written straight into the room made for it, so that it takes no more memory than its own.
[[gnu::cold]] void report_no_room(DbfIdxState& table, const DbvReference& value, size_t length) {
  table.fail("FieldGet()", Err::no_memory,
             format("%s;no memory for the %zu bytes that the packed value at %u unpacks to", table.dbv.path().c_str(),
                    length, value.offset));
}

StoredText read_variable(DbfIdxState& table, const char* field) {
  const DbvReference value = DbvReference::load(field);
  const auto kind = static_cast<uint8_t>(value.kind);
  std::optional<std::string> bytes = DbvRead(table, value);
  if (!bytes) return {};
  if (!value.packed && !is_packed(*bytes)) return {{std::move(*bytes), true}, kind};

  // A text is only ever packed to make it shorter, so it cannot be empty. Bytes that say they are packed are unpacked
  // whatever the field's mark says, and so are damaged as packed ones are.
  const Unpacking unpacking(*bytes);
  const bool known = unpacking.outcome() == Unpacking::sound;
  if (unpacking.outcome() == Unpacking::damaged ||
      (value.packed && value.offset != 0 && (!known || unpacking.length() == 0))) {
    return report_damage(table, value), StoredText();
  }
  if (!known) return {{std::move(*bytes), true}, static_cast<uint8_t>(kind | kPackedKind)};
  if (unpacking.length() > unpacking_limit()) return refuse_unpacking(table, value, unpacking.length()), StoredText();
  (void)afford(&Budget::bytes, unpacking.length());
  std::string text;
  try {
    text.resize(unpacking.length());
  } catch (const std::bad_alloc&) {
    return report_no_room(table, value, unpacking.length()), StoredText();
  }
  unpacking.write(text);
  return {{std::move(text), true}, static_cast<uint8_t>(kind | kPackedKind)};
}

// An error block that looks at the field finds it empty, and does not run into the same error again. Every later read
// does, also after a BREAK, so that a damaged text never passes for the stored one.
void decode_text(DbfIdxState& table, size_t index, StoredText (*read)(DbfIdxState&, const char* field)) {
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
[[gnu::cold]] void fail_field_type(DbfIdxState& table, FieldType type, SourceLine where) {
  table.fail("FieldGet()", Err::illegal_field_type, format("unknown field type '%c'", letter(type)),
             ErrorKind::run_time, where);
}

// Beyond these a significand or a power of ten is no longer exact as a double.
constexpr uint64_t kExactSignificand = uint64_t{1} << 53;
constexpr size_t kExactPowerOfTen = std::size(kPowersOfTen) - 1;
constexpr size_t kSafeDigits = 19;  // no more of them overflow 64 bits

// Eight bytes of a field as one little-endian word, the first byte lowest.
constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = kEachByte * 0x80;
constexpr uint64_t kBlanks = kEachByte * ' ';
constexpr uint64_t kZeros = kEachByte * '0';
constexpr size_t kWord = sizeof(uint64_t);

uint64_t load_word(const char* bytes) { return load_le<uint64_t>(bytes); }

// The first and the last `count` bytes of a word, for a count up to 8.
constexpr auto kFirstBytes = [] {
  std::array<uint64_t, kWord + 1> masks{};
  for (size_t count = 1; count <= kWord; ++count) masks[count] = masks[count - 1] << 8 | 0xFF;
  return masks;
}();
constexpr auto kLastBytes = [] {
  std::array<uint64_t, kWord + 1> masks{};
  for (size_t count = 0; count <= kWord; ++count) masks[count] = ~kFirstBytes[kWord - count];
  return masks;
}();

// Whether the `count` bytes from `first` are blanks, for up to 16 of them, of a field at least 8 bytes wide.
bool blanks(const char* first, size_t count) {
  if (count <= kWord) return ((load_word(first) ^ kBlanks) & kFirstBytes[count]) == 0;
  return load_word(first) == kBlanks && load_word(first + count - kWord) == kBlanks;
}

// The high bit of each byte that is not a digit, from the bytes each XORed with '0', which turns a digit into 0..9 and
// any other byte into 10 or more. The addition lifts those to the high bit; a byte of 0x8A or more carries into the
// next one, which may then be taken for a non-digit too, but is never taken for a digit.
constexpr uint64_t non_digits(uint64_t values) { return ((values + kEachByte * (0x80 - 10)) | values) & kHighBits; }

// The number that eight digits stand for, each as 0..9 in its byte and the first the most significant. Pairs, then
// fours, then the eight are joined by multiplications that keep each partial sum within its bytes.
constexpr uint64_t eight_digits(uint64_t values) {
  constexpr uint64_t kEvery4th = 0x000000FF000000FF;
  values = values * 10 + (values >> 8);
  const uint64_t fours = (values & kEvery4th) * (100 + (uint64_t{1'000'000} << 32)) +
                         ((values >> 16) & kEvery4th) * (1 + (uint64_t{10'000} << 32));
  return fours >> 32;
}

// Seven digits at most, and so never more than 2^53. Without its point, the number is eight bytes that a blank
// begins: blanks, then perhaps a minus, and then digits up to the last byte, the decimals among them. Any other bytes
// are read by `otherwise`, which this returns in place, as its caller would. Always inline: where the compiler chooses,
// field_number calls it, and a record loop pays two instructions more for each N field that it reads.
template <typename Result, typename Otherwise>
[[gnu::always_inline]] inline Result last_word_number(std::string_view bytes, size_t decimals, Otherwise otherwise) {
  const size_t lead = bytes.size() - kWord;  // bytes before the last eight
  if (lead > kSafeDigits + 1 - kWord || decimals - 1 >= kWord - 1) return otherwise();
  const char* const last = bytes.data() + lead;
  if (last[kWord - 1 - decimals] != '.' || !blanks(bytes.data(), lead)) return otherwise();
  const uint64_t word = load_word(last);
  const uint64_t fraction = kLastBytes[decimals];
  const uint64_t number = ((word << 8) & ~fraction) | (word & fraction) | ' ';
  const uint64_t values = number ^ kZeros;
  const uint64_t others = non_digits(values);  // and so all ones in those bytes below
  const uint64_t before = (others >> 7) * 0xFF;
  if ((before & (before + 1)) != 0 || (before & fraction) != 0) return otherwise();  // not only before the digits
  const uint64_t signs = (number ^ kBlanks) & before;
  const bool negative = signs != 0;
  if (negative && signs != ((before + 1) >> 8) * ('-' ^ ' ')) return otherwise();  // not one minus, last
  return number_of_units(eight_digits(values & ~before), decimals, negative);
}

// The layers behind, kept out of line so that the one in front needs no more than a leaf function's registers: four
// instructions for each N field that a record loop reads.
[[gnu::noinline]] double field_number_by_bytes(std::string_view bytes, size_t decimals) {
  const std::optional<double> written = written_field_number(bytes, decimals);
  return written ? *written : field_number(bytes);
}

}  // namespace

std::optional<double> word_field_number(std::string_view bytes, size_t decimals) {
  return last_word_number<std::optional<double>>(bytes, decimals, [] { return std::nullopt; });
}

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

double field_number(std::string_view bytes) {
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
  return last_word_number<double>(bytes, decimals, [&] { return field_number_by_bytes(bytes, decimals); });
}

void hold_text(DbfIdxState& table, size_t index, std::string text, uint8_t kind) {
  std::string& held = table.field_texts[index] = std::move(text);
  DVvar& variable = *table.papFields[index];
  variable.payload.text.data = held.data();
  variable.len = static_cast<int32_t>(held.size() + 1);
  variable.isNil = kind;
  table.pucFldChg[index] = true;
}

void decode_value(DbfIdxState& table, size_t index) {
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
