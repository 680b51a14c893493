#include "terminal/keys/input_map.h"

#include "core/runtime.h"
#include "core/text/text.h"
#include "io/console/maps/terminal_maps.h"
#include "platform/system.h"
#include "terminal/device/keyboard.h"
#include "terminal/device/raw_keys.h"

namespace dv {
namespace {

constexpr int kLastByte = 255;
constexpr int kLastMappedCode = 2048;
constexpr int kLastPlainCode = 10000;

bool prints_keys() {
  static const bool on = vgs_atoin(platform::get_env("DVPRINTKEYRAW").value_or(""), 10) & 1;
  return on;
}

// How DVPRINTKEYRAW names the ranges of the standard keys.
std::string standard_rule(int raw) {
  constexpr struct {
    const char* text;
    int shown;
    int last;
  } kRules[] = {{"key < KEY_BREAK", 0, kRawBreak - 1},
                {"key < K_F2 = %d", kRawF0 + 2, kRawF0 + 1},
                {"key < K_F49 = %d", kRawF0 + 49, kRawF0 + 48},
                {"key < %d", kRawDeleteLine, kRawDeleteLine - 1},
                {"key <= %d", kRawLowerLeft, kRawLowerLeft}};
  for (const auto& rule : kRules) {
    if (raw <= rule.last) return format(rule.text, rule.shown);
  }
  return format("key = K_END = %d", kRawEnd);
}

struct Translation {
  int inkey;
  std::string rule;
};

Translation translate(int raw) {
  const char* const by_map = "resolved by dv_set(\"inmap\")";
  if (raw > kLastPlainCode && raw != kRawInkeyBase) return {raw - kRawInkeyBase, "resolved by dv_set(\"specmap\")"};
  const int mapped = __scrinmap[raw];
  if (raw <= kLastByte) return {mapped, mapped == raw ? "1:1, no input mapping" : by_map};
  if (input_map_origin.in_force && mapped > 0) return {mapped, by_map};
  if (const std::optional<int> inkey = standard_inkey(raw)) return {*inkey, standard_rule(raw)};
  return {raw <= kLastMappedCode ? mapped : raw, "no mapping"};
}

}  // namespace

int dvgGetCharFromDriver(int timeout_ms) {
  const int raw = keyboard::read(timeout_ms);
  if (raw > 0 && prints_keys()) trace("raw key = %d = 0x%x\n", raw, raw);
  return raw;
}

int dv_inputmap(int raw) {
  const auto [inkey, rule] = translate(raw);
  if (prints_keys()) {
    trace("Key at %s : %d='%c'=0x%02X -> %d='%c'=0x%02X (%s)\n", vgs_timestr(), raw, raw, raw, inkey, inkey, inkey,
          rule.c_str());
  }
  return inkey;
}

}  // namespace dv
