// Functions and messages that a text names.
#include "core/error/raise.h"
#include "core/eval/evaluator.h"
#include "core/eval/macro.h"
#include "core/link/linker.h"
#include "core/object/dispatch.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kShortestAbbreviation = 4;

// The first that fits wins.
constexpr std::string_view kAbbreviable[] = {
    "cmonth",  "deleted", "empty",  "fcount",   "flock",  "field",     "found", "lastrec", "lower",
    "ltrim",   "month",   "pcount", "reccount", "recno",  "replicate", "rlock", "round",   "rtrim",
    "seconds", "select",  "setprc", "space",    "substr", "transform", "upper",
};

}  // namespace

std::string_view vgsExpandShortName(std::string_view name) {
  if (name.size() < kShortestAbbreviation) return name;
  for (const std::string_view full : kAbbreviable) {
    if (starts_with_ignoring_case(full, name)) return full;
  }
  return name;
}

Function csmacfun(std::string_view text) {
  const auto name = rt_expand(text, UnknownMacro::refuse);
  if (!name) return vgs_nil_block_fn;
  if (const Function function = function_named(*name)) return function;
  vgs_rte(Err::undefined_function, format("access of undefined function '%s';(%s) via macro or indexkey",
                                          lower_case(*name).c_str(), std::string(text).c_str()));
  return vgs_nil_block_fn;
}

Function csmacfun_name(std::string_view name) {
  if (const Function function = function_named(name)) return function;
  vgs_rte(Err::undefined_function,
          format("access of undefined function '%s' (%s)", lower_case(name).c_str(), std::string(name).c_str()));
  return vgs_nil_block_fn;
}

DVvar* csnomcme(std::string_view text, bool super, int argc, DVvar** argv) {
  if (argc < 1 || !is_object(argv[0]->VAR_TYPE)) {
    vgs_rte(Err::illegal_type, "object required");
    return vgs_nil;
  }
  const auto name = rt_expand(lower_case(text), UnknownMacro::refuse);
  return name ? csnodome(*name, super, argc, argv) : vgs_nil;
}

}  // namespace dv
