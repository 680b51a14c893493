#include "builtins/picture/say.h"

#include "core/runtime.h"

namespace dv {
namespace {

constexpr std::pair<SayResult, std::string_view> kWarnings[] = {
    {SayResult::several_points, "(DevelopMode) PICTURE: more than one decimal point. Last used."},
    {SayResult::comma_in_decimals, "(DevelopMode) PICTURE: comma past deci pint. Comma not used."},
    {SayResult::overflow, "(DevelopMode) PICTURE: number to large, displaing inpossible within picture."},
};

// Digits now stand where the literals were.
void drop_literals(std::string& pattern) {
  std::ranges::replace_if(
      pattern, [](char c) { return !is_one_of(c, "#9!$."); }, '#');
}

}  // namespace

SayResult dvi_say_default(Value value, std::string& pattern, std::string& text, int width) {
  if (value.is_date()) return dvi_say_date(value, pattern, text);
  if (value.is_numeric()) {
    const SayResult result = dvi_say_number(value, pattern, text, width);
    if (result == SayResult::literals_dropped) drop_literals(pattern);
    return result;
  }
  if (value.is_logical()) {
    text = value.logical() ? "T" : "F";
    pattern = "L";
    return SayResult::formatted;
  }
  text = value.text_or("");
  return value.is_text() ? SayResult::formatted : SayResult::no_text_form;
}

void dvi_say_warning(SayResult result) {
  for (const auto& [cause, text] : kWarnings) {
    if (cause == result && develop_mode()) vgs_rte(Err::illegal_picture, text);
  }
}

}  // namespace dv
