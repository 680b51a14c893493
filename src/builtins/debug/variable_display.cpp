// Listing variables, as from the debugger's prompt.
#include <algorithm>

#include "core/frame/named_variables.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constexpr int kPublicLevel = 0;
constexpr int kMainLevel = 1;
constexpr int kDistanceWidth = 3;

void print_table(const NamedVariable* entry) {
  for (; entry && entry->address; ++entry) {
    const TemporaryScope temporaries;
    const std::string_view text = entry->kind_and_name;
    call("qout", text.substr(0, 1), text.substr(1), value_of(*entry, kDefaultDecimals));
  }
}

// How many calls up the variable was made.
Value distance_of(int level) {
  if (level == kPublicLevel) return "  P";
  const Value distance = cre_tmpint(vgs_call_depth - level);
  distance->len = kDistanceWidth;
  return distance;
}

bool is_listed(const varsym& symbol) {
  const std::string_view name = symbol.name;
  if (name.empty() || name == "NIL" || !symbol.value) return false;
  return symbol.value->VAR_TYPE != Type::nil || symbol.value->VAR_STYPE != Mode::undeclared;
}

Value print_symbols(int64_t lowest_level, int64_t highest_level) {
  for (int index = 1; index < symbol_count(); ++index) {
    const varsym& symbol = symbol_at(index);
    if (!is_listed(symbol) || symbol.value->level < lowest_level || symbol.value->level > highest_level) continue;
    const TemporaryScope temporaries;
    call("qout", distance_of(symbol.value->level), std::string_view(symbol.name), symbol.value);
  }
  return {};
}

}  // namespace

// _DISPLVAR([nLevel]): prints the parameters, LOCALs and STATICs that a procedure has registered.
DV_BUILTIN(_displvar) {
  const proc_frame* frame = frame_at_level(args.integer_or(0, 0));
  if (!frame) return args.is_numeric(0) ? vgs_errval : vgs_nil;
  print_table(frame->locals);
  print_table(frame->statics);
  return {};
}

// _DISPLPRIV([nLevels], [cMode]): prints the variables made nLevels calls up; in mode "B", the default, with those made
// before, and in mode "A" with those made after.
DV_BUILTIN(_displpriv) {
  const int64_t level = std::max<int64_t>(int64_t{vgs_call_depth} - args.integer_or(0, 0), kPublicLevel);
  const std::string mode = upper_case(args.text_or(1, "B").substr(0, 1));
  return print_symbols(mode == "B" ? kPublicLevel : level, mode == "A" ? INT64_MAX : level);
}

// _DISPLPUBL(): prints the PUBLIC variables and the PRIVATEs of the start procedure.
DV_BUILTIN(_displpubl) { return print_symbols(kPublicLevel, kMainLevel); }

}  // namespace dv
