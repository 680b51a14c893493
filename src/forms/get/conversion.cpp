// From the edit buffer back to a value.
#include "builtins/picture/say.h"
#include "core/date/date.h"
#include "core/language/language.h"
#include "core/text/text.h"
#include "forms/get/engine.h"
#include "forms/get/variable.h"

namespace dv {
namespace {

using namespace get_ivar;

constexpr size_t kMostShortYearDigits = 2;
constexpr int kMostPartDigits = 4;

struct TypedDate {
  int32_t day_number;  // 0 when it is empty or invalid
  bool empty;
};

std::string digits_at(const EditBuffer& buffer, MaskCode code) {
  std::string digits;
  for (int pos = 0; pos < buffer.size(); ++pos) {
    if (buffer.mask[pos] == code && is_ascii_digit(buffer.text[pos])) digits += buffer.text[pos];
  }
  return digits;
}

TypedDate dvi_g_check_date(const EditBuffer& buffer) {
  if (!is_one_of(kMaskDay, buffer.mask)) {
    return {vgsStr2Date(buffer.text), buffer.text.find_first_not_of(" -./0") == std::string::npos};
  }
  const std::string year_digits = digits_at(buffer, kMaskYear);
  const int day = vgs_atoin(digits_at(buffer, kMaskDay), kMostPartDigits);
  const int month = vgs_atoin(digits_at(buffer, kMaskMonth), kMostPartDigits);
  const int year = vgs_atoin(year_digits, kMostPartDigits);
  return {vgsDMY2Date(day, month, year_digits.size() <= kMostShortYearDigits ? vgsEpochYear(year) : year),
          day == 0 && month == 0 && year == 0};
}

// Without the literals that @R put in.
std::string dvi_g_remove_picture(Get self, const EditBuffer& buffer) {
  if (!is_one_of('R', self.text_of(kFunctions))) return buffer.text;
  std::string text;
  for (int pos = 0; pos < buffer.size(); ++pos) {
    if (buffer.mask[pos] != kMaskInserted) text += buffer.text[pos];
  }
  return text;
}

// The digits, a sign that comes before all of them, and the first decimal separator.
std::string dvi_g_reformat_number(std::string_view text, char separator) {
  std::string number;
  bool has_digit = false, negative = false;
  for (const char c : text) {
    if (is_ascii_digit(c)) number += c;
    if (c == separator && !is_one_of('.', number)) number += '.';
    negative |= c == '-' && !has_digit;
    has_digit |= is_ascii_digit(c);
  }
  if (!has_digit) return "0";
  if (number.ends_with('.')) number.pop_back();
  return negative ? '-' + number : number;
}

// It keeps the variable's width and decimals; a memory variable gains those of the PICTURE.
Value number_from(Get self, const std::string& text) {
  const double x = vgs_atod(dvi_g_reformat_number(text, self.is(kEuropean) ? ',' : '.'));
  const Value current = dvi_g_getvalue(self, "block2var:").value_or(Value());
  int decimals = current.is_numeric() ? current->dec : 0;
  const int point = self.count_of(kDecimalPosition);
  const bool is_field = owning(static_cast<Mode>(self.text_of(kVariableMode)[0])) == Mode::field;
  if (point > 0 && !is_field) decimals = std::max(decimals, self.count_of(kMaskLength) - point);

  const Value number = make_number(x == 0 ? 0.0 : x, decimals);
  if (is_double(current.type())) number->len = current->len;
  return number;
}

bool mask_fits(Get self, int length) {
  const int expected = self.count_of(kMaskLength);
  if (length == expected) return true;
  if (length == 0) {
    vgs_rte_intern(Err::illegal_internal_value, "block2var: wrong buffer length = 0 !");
    return false;
  }
  vgs_rte(Err::developer_warning, format("block2var: buffer length changed from %d to %d", expected, length));
  dvi_g_fit_mask(self, length);
  return true;
}

Value report_unknown_type(unsigned char type) {
  const std::string shown = type < ' ' ? format("(0x%x)", type) : format("'%c'", type);
  vgs_rte_intern(Err::type_mismatch,
                 format("READ/block2var: field type %s is not 'C/N/D/L' - set to NIL", shown.c_str()));
  return {};
}

}  // namespace

void dvi_g_recheck_date(Get self) {
  if (self.edited_type() != Type::date) return;
  const TypedDate date = dvi_g_check_date(self.buffer());
  DV_TRACE(kTraceGet, "dvi_g_recheck_date() date=%d empty=%d\n", date.day_number, date.empty);
  self[kBadDate] = date.day_number == 0;
  self[kEmptyDate] = date.empty;
}

void dvi_g_fit_mask(Get self, int length) {
  std::string mask = self.text_of(kMask);
  mask.resize(length, 'X');
  self[kMask] = mask;
  self[kMaskLength] = length;
}

Value block2var(Get self) {
  const EditBuffer buffer = self.buffer();
  if (!mask_fits(self, buffer.size())) return {};
  if (buffer.type == Type::date) return make_date(dvi_g_check_date(buffer).day_number);

  const std::string text = dvi_g_remove_picture(self, buffer);
  if (is_text(buffer.type)) return text;
  if (is_numeric(buffer.type)) return number_from(self, text);
  if (buffer.type == Type::logical) return is_one_of(text[0], yes_letters());
  return report_unknown_type(letter(buffer.type));
}

}  // namespace dv
