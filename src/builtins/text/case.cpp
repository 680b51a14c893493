// Case and character classes, by the current language.
#include "builtins/text/working_copy.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

Value converted(Value text, void (*convert)(char* buffer, size_t length)) {
  if (!text.is_text()) return vgs_empty_str;
  const WorkingCopy copy(text);
  convert(copy.characters().data(), copy.characters().size());
  return copy.value();
}

template <class Test>
bool first_character_is(Value text, Test test) {
  const std::string_view characters = text.text_or("");
  return !characters.empty() && test(characters.front());
}

}  // namespace

// UPPER(cText)
DV_PURE_BUILTIN(upper) { return converted(args[0], vgsNatUpperBuf); }

// LOWER(cText)
DV_PURE_BUILTIN(lower) { return converted(args[0], vgsNatLowerBuf); }

// ISUPPER(cText): of its first character.
DV_PURE_BUILTIN(isupper) { return first_character_is(args[0], vgsNatIsUpper); }

// ISLOWER(cText)
DV_PURE_BUILTIN(islower) { return first_character_is(args[0], vgsNatIsLower); }

// ISDIGIT(cText)
DV_PURE_BUILTIN(isdigit) { return first_character_is(args[0], is_ascii_digit); }

}  // namespace dv
