#include "core/global_settings.h"

#include <algorithm>
#include <charconv>

#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

// The array is looked up on every read: CLEAR MEMORY may release it at any time.
DVvar* element(int number) {
  const Value array = vgs_sym_var("_AGLOBSETT");
  return number >= 1 && number <= array.size() ? array[number].record() : nullptr;
}

void fill_char_set(CharSet& set, int setting) {
  set = {};
  const Value ranges = element(setting);
  if (ranges.size() == 0 || !ranges[1].is_array()) return vgs_markCharRange(ranges, set);
  for (Value range : ranges.elements()) vgs_markCharRange(range, set);
}

// A number, or a text such as "0x800". Anything else has no bits.
uint32_t mask_bits(Value given) {
  const std::string_view text = given.text_or("");
  if (!starts_with_ignoring_case(text, "0x")) return given.integer_or(0);
  uint32_t bits = 0;
  std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
  return bits;
}

}  // namespace

bool vgsGlobSettingL(int number, bool fallback) { return Value(element(number)).logical_or(fallback); }
int vgsGlobSettingI(int number, int fallback) { return Value(element(number)).integer_or(fallback); }
double vgsGlobSettingN(int number, double fallback) { return Value(element(number)).number_or(fallback); }

std::string vgsGlobSettingC(int number, std::string_view fallback) {
  return std::string(Value(element(number)).text_or(fallback));
}

Value vgsGlobSettingA(int number) {
  const Value setting = element(number);
  return setting.is_array() ? snapshot(setting) : Value();
}

void vgs_markCharRange(Value range, CharSet& set) {
  if (range.size() < 2) return;
  const int from = range[1].integer_or(0);
  const int to = range[2].integer_or(0);
  if (from >= 1 && from <= to && to < std::ssize(set)) std::fill(&set[from], &set[to] + 1, true);
}

void vgs_initCharClasses() {
  fill_char_set(lead_bytes, gset::lead_byte_ranges);
  fill_char_set(trail_bytes, gset::trail_byte_ranges);
}

// _GLOBSETTI(nId, xDefault, [cTypes]): the setting if it has one of the types, by default that of xDefault.
DV_PROCEDURE(_globsetti) {
  DVvar* setting = element(frame.param(0, Type::integer).integer_or(0));
  const Value fallback = frame.args[1];
  if (!setting) return fallback;
  std::string types = upper_case(trimmed(frame.args.text_or(2, "")));
  if (types.empty()) types = call("valtype", fallback).text();
  return types.find(call("valtype", setting).text()) != std::string::npos ? Value(setting) : fallback;
}

// DURVANTA_D(): the install directory.
DV_BUILTIN(durvanta_d) { return install_directory; }

// DVDEBUGMAS(nMask, nBits | cHexBits, ...): whether any pair names a bit that is set in its debug mask.
DV_BUILTIN(dvdebugmas) {
  for (int i = 0; i + 1 < args.count(); i += 2) {
    const int number = args.integer_or(i, 0);
    const uint32_t mask = number == 2 ? DvDebugMask2 : number == 3 ? DvDebugMask3 : DvDebugMask;
    if (mask & mask_bits(args[i + 1])) return true;
  }
  return false;
}

}  // namespace dv
