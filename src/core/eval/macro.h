// Macro substitution: `&name` and `&name.` stand for the text of a PUBLIC or PRIVATE variable, except inside quotes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/value/record.h"

namespace dv {

constexpr size_t kMaxExpansion = 4096;

// What becomes of a name that is no variable or holds no text.
enum class UnknownMacro { keep, refuse };

// Nothing after error 307, or 315 for a result longer than `capacity`. Endless substitution raises 314.
std::optional<std::string> rt_expand(std::string_view text, UnknownMacro unknown, size_t capacity = kMaxExpansion);

// The same as a temporary, or `vgs_errval`.
DVvar* rt_expandTmp(std::string_view text, UnknownMacro unknown = UnknownMacro::keep);
DVvar* rt_expandValue(DVvar* value, UnknownMacro unknown = UnknownMacro::refuse);

// The characters of such a temporary, or null.
const char* rt_expandTmp2(std::string_view text, UnknownMacro unknown = UnknownMacro::keep);
const char* rt_expandValue2(DVvar* value, UnknownMacro unknown = UnknownMacro::refuse);

// For names of files and the like: every macro must be known. Empty after an error.
std::string rt_expandName(std::string_view text);

// The terminated text of a character value. Another type raises 312, naming the context, and gives "".
const char* cschrarg(DVvar* value, const char* context);

}  // namespace dv
