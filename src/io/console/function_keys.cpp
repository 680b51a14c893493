// SET FUNCTION: texts that the function keys 1 to 48 type.
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "io/console/key_bindings.h"

namespace dv {
namespace {

constexpr int kFunctionKeys = 48;

std::array<std::string, kFunctionKeys> texts;

bool is_function_number(int number) { return number >= 1 && number <= kFunctionKeys; }

}  // namespace

std::string function_key_text(int32_t code) {
  if (code == key::f1) return texts[0];
  return code < 0 && code > -kFunctionKeys ? texts[-code] : "";
}

// SETFUNCTION(nNumber, [cText]): in the text ";" stands for Enter.
DV_BUILTIN(setfunction) {
  const int number = args.integer_or(0, 0);
  if (!is_function_number(number)) {
    vgs_rte(Err::argument_value, "SetFunction(expN, [expC]) : <expN> not a number 1..48");
    return false;
  }
  std::string& text = texts[number - 1] = until_nul(args.text_or(1, ""));
  std::ranges::replace(text, ';', '\r');
  return true;
}
DV_ALIAS(__setfunction, setfunction);

// GETFUNCTION(nNumber | nInkeyCode)
DV_BUILTIN(getfunction) {
  const int number = args.integer_or(0, 0);
  return is_function_number(number) && number != key::f1 ? texts[number - 1] : function_key_text(number);
}
DV_ALIAS(__getfunction, getfunction);

}  // namespace dv
