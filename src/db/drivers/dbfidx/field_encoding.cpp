#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "builtins/number/rounding.h"
#include "builtins/text/packing.h"
#include "core/bytes.h"
#include "core/date/date.h"
#include "core/global_settings.h"
#include "core/language/code_page.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "core/util/powers.h"
#include "core/value/switches.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/dbfidx/field_codec.h"
#include "db/engine/index/maintenance.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/memo/dbv.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr const char* kOperation = "FieldPut()";
constexpr char kTextKind = 'C', kScreenKind = 'S', kPackOption = 'Z';

// A number as a count of units of its last decimal place, where the count is exact.
struct Units {
  bool negative;
  uint64_t count;
};

// The most characters that a count's digits take with a sign and a point: 20 digits, or one more than the decimals.
constexpr size_t kMostUnitsChars = std::numeric_limits<uint64_t>::digits10 + 3;
constexpr int kMostExactDecimals = 16;

// Where `x` is a count of units of the `decimals`-th decimal place, as it is once rounded to them, and that count fits
// 50 bits: below that a double is off its exact product with a power of ten by an eighth at the most.
std::optional<Units> exact_units(double x, int decimals) {
  static_assert(kMostExactDecimals <= std::ssize(kPowersOfTen));
  constexpr double kExactBelow = 0x1p50;
  constexpr double kNearWhole = 0.25;
  if (decimals < 0 || decimals >= kMostExactDecimals) return std::nullopt;
  const double scaled = x * kPowersOfTen[decimals];
  const double whole = std::round(scaled);
  if (!(std::abs(scaled) < kExactBelow && std::abs(scaled - whole) <= kNearWhole)) return std::nullopt;
  return Units{std::signbit(x), static_cast<uint64_t>(std::abs(whole))};
}

constexpr uint64_t kBase = 10, kPair = kBase * kBase;  // a digit's values, and those of two digits

// "00" to "99", for writing digits two at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 2 * kPair> pairs{};
  for (uint64_t n = 0; n < kPair; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / kBase);
    pairs[2 * n + 1] = static_cast<char>('0' + n % kBase);
  }
  return pairs;
}();

// The two digits of `pair`, below kPair, written so that they end at `end`: answers where they begin.
char* pair_ending_at(char* end, uint64_t pair) {
  return static_cast<char*>(std::memcpy(end - 2, &kDigitPairs[2 * pair], 2));
}

// The digits of a count of units, with the point set `decimals` digits from the right, at least one digit before it,
// and the sign, written from the right, two at a time, so that they end at `end`: answers where they begin.
// `decimals` is below kMostExactDecimals.
char* units_ending_at(char* end, Units units, int decimals) {
  char* out = end;
  uint64_t count = units.count;
  for (int place = 0; place + 1 < decimals; place += 2, count /= kPair) out = pair_ending_at(out, count % kPair);
  if (decimals % 2 != 0) {
    *--out = static_cast<char>('0' + count % kBase);
    count /= kBase;
  }
  if (decimals > 0) *--out = '.';
  for (; count >= kPair; count /= kPair) out = pair_ending_at(out, count % kPair);
  if (count >= kBase) {
    out = pair_ending_at(out, count);
  } else {
    *--out = static_cast<char>('0' + count);
  }
  if (units.negative) *--out = '-';
  return out;
}

// One field of the record that is current when the write begins. A write that declines errors gives up, with the
// record as it was, where it would raise one or run code of the program's, and says so; it is begun only where the
// table grants the change quietly and the buffer holds the record for it.
class FieldWrite {
 public:
  enum class Errors { raised, declined };

  FieldWrite(DbfIdxState& table, size_t index, Errors errors = Errors::raised)
      : table_(table),
        index_(index),
        field_(table.fields[index]),
        width_(field_.width()),
        record_(table.recno),
        errors_(errors) {}

  bool was_declined() const { return declined_; }

  bool store(Value value, Value options) {
    switch (field_.type) {
      case FieldType::character: return store_text(value);
      case FieldType::numeric: return store_fixed(value.number());
      case FieldType::floating: return store_floating(value.number());
      case FieldType::date: return store_date(value.day());
      case FieldType::logical: return store_padded(value.logical() ? "T" : "F");
      case FieldType::binary16: return store_binary(static_cast<uint16_t>(value.integer()));
      case FieldType::binary32: return store_binary(value.integer());
      case FieldType::binary_double: return store_binary(load_le<uint64_t>(vgs_double2ieee(value.number()).data()));
      case FieldType::memo: return !declines() && store_memo(value);
      case FieldType::variable: return !declines() && store_variable(value, options);
    }
    if (declines()) return false;
    return table_.fail(kOperation, Err::illegal_field_type, format("variable data type '%c'", letter(value.type())));
  }

  // Cuts or pads. The text may be the field itself. Its own trailing blanks are padding like the rest, and of that
  // only what the record buffer does not know to be blank is blanked. Of a text that is a field variable, what its
  // driver knows to be blank is not looked at, once the change has read the record it needs.
  bool store_padded(std::string_view text, const DVvar* field_variable = nullptr) {
    if (!pad_into_field(text, field_variable)) return false;
    decode_field(table_, index_);
    return changed();
  }

 private:
  bool pad_into_field(std::string_view text, const DVvar* field_variable = nullptr) {
    if (!open_field()) return false;
    if (field_variable) text = text_before_known_blanks(field_variable).value_or(text);
    const size_t kept = right_trimmed(text.substr(0, width_)).size();
    const size_t end = field_.offset + width_;
    const size_t padded = std::clamp(table_.rec_blanks_from, field_.offset + kept, end) - field_.offset;
    char* bytes = field_to_write(kept);
    if (kept > 0) std::memmove(bytes, text.data(), kept);
    if (padded > kept) std::memset(bytes + kept, ' ', padded - kept);
    return true;
  }

  // What store_padded does with bytes whose reading the caller knows to give `value`: the variable gets it in place of
  // reading them.
  template <class T>
  bool store_decoded(std::string_view bytes, T DVvar::Payload::*member, T value) {
    if (!pad_into_field(bytes)) return false;
    table_.papFields[index_]->payload.*member = value;
    table_.pucFldChg[index_] = true;
    return changed();
  }

  // The digits of a day from the first of year 1 to the last of 9999, read again, give that day. Any other day is
  // stored as blanks.
  bool store_date(int32_t day) {
    const DtosDigits digits = dtos_digits(day);
    const std::string_view text(digits.data(), digits.size());
    return digits[0] == ' ' ? store_padded(text) : store_decoded(text, &DVvar::Payload::integer, day);
  }

  // Null after an error, and when an error block has taken the table away from the record or its lock. A write that
  // declines errors runs nothing before it, so the change stays granted and the record held for it, as
  // encode_field_quietly found them: it needs only the backup that begin_change would make.
  char* open_field() {
    if (errors_ == Errors::declined) {
      diBackupRecord(table_);
      return table_.pucRec.data() + field_.offset;
    }
    if (!table_.stat.open || table_.recno != record_ || !may_write(table_, record_)) return nullptr;
    return begin_change(table_) ? table_.pucRec.data() + field_.offset : nullptr;
  }

  // The open field, just before it is written, and blank after its first `written` bytes then. Writing a memo may
  // read the record buffer again in between.
  char* field_to_write(size_t written) {
    note_written(table_, field_.offset + written);
    return table_.pucRec.data() + field_.offset;
  }

  bool changed() {
    table_.ucRecStat.changed = true;
    table_.ucRecStat.header_due |= table_.stat.exclusive;
    return true;
  }

  template <class T>
  bool store_binary(T number) {
    char bytes[sizeof number];
    store_le(bytes, number);
    return store_padded({bytes, sizeof bytes});
  }

  bool store_text(Value value) {
    const std::string_view text = value.text();
    const size_t needed = text.size() > width_ ? right_trimmed(text).size() : 0;
    if (needed <= width_) return store_padded(text, value);
    if (declines()) return false;
    if (!vgsGlobSettingL(gset::report_text_overflow, true)) return store_padded(text, value);
    const std::string kept(text);
    table_.fail(kOperation, Err::illegal_field_value,
                format("Character field overflow, loosing data;'%.20s...' trimmed lenght=%zu > C%zu.0 field",
                       kept.c_str(), needed, width_));
    return store_padded(kept);
  }

  // A number is never cut silently into another, unless the program has asked for that.
  bool store_digits(std::string_view digits, double given, double rounded) {
    if (digits.size() <= width_ && std::isfinite(given)) {
      char aligned[UINT8_MAX];
      digits.copy(std::fill_n(aligned, width_ - digits.size(), ' '), digits.size());
      return store_padded({aligned, width_});
    }
    if (declines()) return false;
    if (!vgsGlobSettingL(gset::report_number_overflow, true)) return store_padded(digits);
    const int decimals = field_.decimals();
    table_.fail(kOperation, Err::illegal_field_value,
                format("numeric field overflow in assign;%.*f = %.*f > N%zu.%d field", decimals + 2, given, decimals,
                       rounded, width_, decimals));
    return store_padded("");
  }

  bool store_fixed(double number) {
    const double rounded = cc_round(number, field_.decimals());
    if (const std::optional<Units> units = exact_units(rounded, field_.decimals())) {
      return store_units(*units, number, rounded);
    }
    return store_inexact(number, rounded);
  }

  // The digits of a number that is no exact count of units.
  bool store_inexact(double number, double rounded) {
    char digits[2 * UINT8_MAX + 128];  // any double with any decimals
    char* end = fixed_digits(digits, std::end(digits), rounded, field_.decimals());
    return store_digits({digits, end}, number, rounded);
  }

  // What store_digits makes of the digits that fixed_digits writes of the count, which are written in place, at the
  // end of the field, with the blanks before them.
  bool store_units(Units units, double given, double rounded) {
    char aligned[UINT8_MAX + kMostUnitsChars];
    char* const end = std::end(aligned);
    char* const first = units_ending_at(end, units, field_.decimals());
    const auto count = static_cast<size_t>(end - first);
    if (count > width_ || !std::isfinite(given)) return store_digits({first, count}, given, rounded);
    char* const start = end - width_;
    std::fill(start, first, ' ');
    const double stored = number_of_units(units.count, static_cast<size_t>(field_.decimals()), units.negative);
    return store_decoded({start, width_}, &DVvar::Payload::number, stored);
  }

  bool store_floating(double number) {
    return store_digits(floating_digits(number, static_cast<int>(width_)), number, number);
  }

  // Too long a text gives up as many digits as it has in excess. If that does not do, it may lose decimals, but none
  // of the digits before the point, which would show by bringing in an exponent.
  static std::string floating_digits(double number, int width) {
    const auto with = [&](int precision) { return format("%.*g", precision, number); };
    const auto has_exponent = [](const std::string& text) { return text.find('e') != std::string::npos; };
    const std::string full = with(width);
    if (std::ssize(full) <= width) return full;
    std::string digits = with(2 * width - static_cast<int>(full.size()));
    for (int precision = width - 1; precision > 0 && std::ssize(digits) > width; --precision) {
      const std::string shorter = with(precision);
      if (std::ssize(shorter) <= width && has_exponent(shorter) == has_exponent(full)) digits = shorter;
    }
    return digits;
  }

  // A memo keeps its text whole or not at all: the field put that it cannot keep changes nothing.
  bool store_memo(Value value) {
    std::string text(value.text());
    if (const size_t nul = text.find('\0'); nul != text.npos) {
      return table_.fail(kOperation, Err::illegal_field_value,
                         format("memo text holds byte 0 at position %zu;a memo cannot keep that byte", nul + 1));
    }
    const bool is_empty = value.is_empty();
    const char* bytes = open_field();
    if (!bytes) return false;
    const uint32_t old_block = load_memo_block(bytes);
    if (old_block == kNoMemo && is_empty) return hold_text(table_, index_, {}), true;
    const std::optional<uint32_t> block = dbt_write(table_, may_overwrite() ? old_block : kNoMemo, text);
    if (!block) return false;
    store_memo_block(field_to_write(width_), *block);
    hold_text(table_, index_, std::move(text));
    return changed();
  }

  bool store_variable(Value value, Value options) {
    const bool is_screen = value.type() == Type::screen ||
                           (value.type() == Type::variable_text && (value->isNil & ~kPackedKind) == kScreenKind);
    const bool is_empty = value.is_text() && value.is_empty();
    const std::string letters(options.text_or(""));
    const char kind = is_screen ? kScreenKind : options.is_text() ? letters[0] : kTextKind;
    std::string text(value.type() == Type::screen ? call("screen2chr", value).text_or("") : value.text());
    if (kind == kTextKind) join_lines(text);
    const std::optional<std::string> packed = packed_form(text, letters);

    const char* bytes = open_field();
    if (!bytes) return false;
    const DbvReference old = DbvReference::load(bytes);
    if (is_empty && old.offset == 0) return hold_text(table_, index_, {}), changed();
    const std::string& stored = packed ? *packed : text;
    const std::optional<uint32_t> offset = DbvWrite(table_, may_overwrite() ? old : DbvReference(), stored);
    if (!offset) return false;
    DbvReference{*offset, static_cast<uint32_t>(stored.size()), kind, packed.has_value()}.store(field_to_write(width_));
    hold_text(table_, index_, std::move(text), kind | (packed ? kPackedKind : 0));
    return changed();
  }

  // An order needs the old text once more, to find the key that it has to replace.
  bool may_overwrite() const { return !is_named_by_an_order(table_, field_.name()); }

  static void join_lines(std::string& text) {
    if (text.find('\n') == std::string::npos || !vgsGlobSettingL(gset::dbv_single_line, true)) return;
    const std::string hard = call("hardcr", text).string();
    text.clear();
    for (size_t i = 0; i < hard.size(); ++i) {
      const bool starts_pair = hard.compare(i, 2, "\r\n") == 0;
      const bool is_last_feed = hard[i] == '\n' && i + 1 == hard.size();
      if (!starts_pair && !is_last_feed) text += hard[i] == '\n' ? ' ' : hard[i];
    }
  }

  // A text that merely looks packed has to be packed, or it would be unpacked when it is read.
  static std::optional<std::string> packed_form(const std::string& text, std::string_view options) {
    const bool wanted = sw_comprs_get() || (options.size() > 1 && options[1] == kPackOption);
    if (!wanted && !is_packed(text)) return std::nullopt;
    std::string packed = pack_text(text, PackMethod::lzw, vgsGlobSettingL(gset::dbv_pack_escaped, true));
    if (packed.empty() || (packed.size() >= text.size() && !is_packed(text))) return std::nullopt;
    return packed;
  }

  // Whether the write gives up where an error may come, as the writes of memos and V fields, which go to files of
  // their own, always may. It notes that it did.
  bool declines() { return declined_ = errors_ == Errors::declined; }

  DbfIdxState& table_;
  size_t index_;
  DbfFieldDescriptor field_;
  size_t width_;  // the field's, which every store asks for more than once
  uint32_t record_;
  Errors errors_;
  bool declined_ = false;
};

bool accepts(Type field, Type value) {
  return field == value || (is_text(field) && is_text(value)) ||
         (is_numeric_or_logical(field) && is_numeric_or_logical(value)) ||
         (field == Type::variable_text && value == Type::screen);
}

}  // namespace

char* fixed_digits(char* first, char* last, double x, int decimals) {
  if (const std::optional<Units> units = exact_units(x, decimals)) {
    char digits[kMostUnitsChars];
    return std::copy(units_ending_at(std::end(digits), *units, decimals), std::end(digits), first);
  }
  return std::to_chars(first, last, x, std::chars_format::fixed, decimals).ptr;
}

bool encode_text(DbfIdxState& table, size_t index, std::string_view text) {
  return FieldWrite(table, index).store_padded(text);
}

// Not built as one function with the writes in place: an error block runs inside it, on the stack that is left.
bool encode_field(DbfIdxState& table, size_t index, Value value, Value options) {
  const Type type = table.papFields[index]->VAR_TYPE;
  if (!accepts(type, value.type())) {
    return table.fail(kOperation, Err::type_mismatch,
                      format("type mismatch: '%c' <> '%c'", letter(type), letter(value.type())));
  }
  if (flags.dbwrite_iso && value.is_text()) {
    std::string converted = value.string();
    vgsCodePageConvert(converted, kIsoToPc8);
    value = converted;
  }
  return FieldWrite(table, index).store(value, options);
}

std::optional<bool> encode_field_quietly(DbfIdxState& table, size_t index, Value value) {
  // What the write of a field put would find: diCheckReplace grants it, and begin_change has nothing to read.
  if (!grants_change_quietly(table) || !holds_record_for_change(table)) return {};
  if (!accepts(table.papFields[index]->VAR_TYPE, value.type()) || (flags.dbwrite_iso && value.is_text())) return {};
  FieldWrite write(table, index, FieldWrite::Errors::declined);
  const bool written = write.store(value, {});
  return write.was_declined() ? std::nullopt : std::optional(written);
}

}  // namespace dv
