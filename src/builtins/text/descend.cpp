// Values that sort the other way round. Indexes store them, so the mapping is fixed.
#include "builtins/text/working_copy.h"
#include "core/global_settings.h"
#include "core/language/language.h"
#include "core/runtime.h"

namespace dv {
namespace {

constexpr TraceBits kTraceDescend = mask3(0x02);

// Global settings.
constexpr int kCodeForNul = 225;
constexpr int kCodeOffset = 226;

constexpr int kTopCode = 255;
constexpr int32_t kDateCeiling = 1000000;

// Brings a code back into 0 to 255 by steps of 255.
int wrapped(int64_t code) {
  if (code > kTopCode) return (code - 1) % kTopCode + 1;
  return code < 0 ? (code % kTopCode + kTopCode) % kTopCode : code;
}

std::string listed_codes(std::span<const char> text) {
  std::string list;
  for (unsigned char code : text) list += format(" %3d", code);
  return list;
}

Value descending_text(Value value) {
  const int for_nul = std::clamp(vgsGlobSettingI(kCodeForNul, kTopCode), 0, kTopCode);
  const int offset = vgsGlobSettingI(kCodeOffset, 1);
  const Language* language = current_language();
  const WorkingCopy copy(value);
  DV_TRACE(kTraceDescend, "Descend(char) %s add=%d - from %s\n-input  chr()=%s",
           language ? format("with mapping #%d", vgsCurrentLanguage()).c_str() : "w/o mapping", offset,
           vgsProcStackText(), listed_codes(copy.characters()).c_str());
  for (char& c : copy.characters()) {
    const unsigned char code = c;
    const int64_t opposite = language ? language->descending[code] : kTopCode + 1 - code;
    c = static_cast<char>(code == 0 ? for_nul : wrapped(opposite + offset - 1));
  }
  DV_TRACE(kTraceDescend, "\n-output chr()=%s\n", listed_codes(copy.characters()).c_str());
  return copy.value();
}

Value descending_date(int32_t day) {
  const int32_t opposite = static_cast<int32_t>(int64_t{kDateCeiling} - day);
  DV_TRACE(kTraceDescend, "Descend(date) - from %s\n-input= %d output= %d\n", vgsProcStackText(), day, opposite);
  return make_date(opposite);
}

Value descending_number(Value value) {
  const double x = value.number();
  DVvar* copy = cpy_tmpvar(value);
  copy->payload.number = 0 - x;  // unlike -x, never a negative zero
  DV_TRACE(kTraceDescend, "Descend(numer) - from %s\n-input= %f output= %f\n", vgsProcStackText(), x, 0 - x);
  return copy;
}

Value descending_integer(Value value) {
  const int32_t n = value.integer();
  if (n == INT32_MIN) return -int64_t{n};
  DVvar* copy = cpy_tmpvar(value);
  copy->payload.integer = -n;
  DV_TRACE(kTraceDescend, "Descend(intvar) - from %s\n-input= %d output= %d\n", vgsProcStackText(), n, -n);
  return copy;
}

Value descending_logical(bool state) {
  DV_TRACE(kTraceDescend, "Descend(logic) - from %s\n-input= %s output= %s\n", vgsProcStackText(),
           state ? ".T." : ".F.", state ? ".F." : ".T.");
  return !state;
}

}  // namespace

// DESCEND(x): for descending index keys.
DV_PURE_BUILTIN(descend) {
  if (args.count() == 0) return vgs_rte(Err::argument_count, "DESCEND(): requires one argument");
  const Value value = args[0];
  if (value.is_text()) return descending_text(value);
  if (value.is_date()) return descending_date(value.day());
  if (is_double(value.type())) return descending_number(value);
  if (is_integer(value.type())) return descending_integer(value);
  return value.is_logical() ? descending_logical(value.logical()) : value;
}

}  // namespace dv
