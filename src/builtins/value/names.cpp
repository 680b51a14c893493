// What a name is.
#include "builtins/value/introspection.h"
#include "core/eval/evaluator.h"
#include "core/link/linker.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

// As in "cb_1_20_21": "cb", then digits and underscores. An argument list may follow.
bool is_block_name(std::string_view name) {
  constexpr std::string_view kPrefix = "cb";
  constexpr size_t kShortest = 6;
  constexpr unsigned char kHighBit = 0x80;
  if (name.size() < kShortest || !starts_with_ignoring_case(name, kPrefix)) return false;

  const size_t end = name.find_first_not_of("0123456789_", kPrefix.size());
  if (end == name.npos || (name[end] & kHighBit)) return true;
  return end >= kShortest && (name[end] == '(' || name[end] == ' ');
}

}  // namespace

bool vgsIsFunctionName(std::string_view name) {
  TracedCall traced("isfunction");
  return function_named(vgsExpandShortName(trimmed(name.substr(0, name.find('('))))) != nullptr;
}

// ISFUNCTION(cName): whether a function of that name is linked.
DV_BUILTIN(isfunction) { return vgsIsFunctionName(args.text_or(0, "")); }

// _ISNAMECB(cName): whether a procedure name is that of a program's code block.
DV_BUILTIN(_isnamecb) {
  TracedCall traced("isfunction");
  return is_block_name(trimmed(until_nul(args.text_or(0, "")).substr(0, kSignificantName)));
}

}  // namespace dv
