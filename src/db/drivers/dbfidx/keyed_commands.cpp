// The messages for SORT, TOTAL, JOIN and UPDATE. Their arguments count from self.
#include "core/native/parcheck.h"
#include "db/drivers/dbfidx/command_message.h"

namespace dv {
namespace {

constexpr std::string_view kText = "CEMV", kTextOrBlock = "CEMVBb";

bool has_required(Args args, int index, std::string_view types) {
  return vgs_parcheck(args, index, types, kMissingRaises | kWrongReturns) != kParReturn;
}

bool is_optional(Args args, int index, std::string_view types) {
  return vgs_parcheck(args, index, types, kMissingDefaults | kWrongRaises | kParReturn) != kParReturn;
}

// sort(cFile, aFields, [xFor], [xWhile], [xRange])
Value sort(Args args) {
  return hand_over(args[0], "sort", "__dbsort", [&](const DbfIdxState& table) {
    if (!has_required(args, 1, kText)) return Values();
    Values values{args[1], args[2]};
    add_scope(table, args.from(3), values);
    return values;
  });
}

// total(cFile, xKey, [aFields], [xFor], [xWhile], [xRange])
Value total(Args args) {
  return hand_over(args[0], "total", "__dbtotal", [&](const DbfIdxState& table) {
    if (!has_required(args, 1, kText) || !has_required(args, 2, kTextOrBlock)) return Values();
    Values values{args[1], as_condition(args[2]), args[3]};
    add_scope(table, args.from(4), values);
    return values;
  });
}

// join(cAlias, cFile, [aFields], [xFor])
Value join(Args args) {
  return hand_over(args[0], "join", "__dbjoin", [&](const DbfIdxState& table) {
    if (!is_optional(args, 1, kText) || !is_optional(args, 2, kText)) return Values();
    return Values{args[1], args[2], args[3], diScopeParam(table, args.from(4)).for_condition};
  });
}

// update(cAlias, xKey, lRandom, bReplace)
Value update(Args args) {
  const Value count = hand_over(args[0], "update", "__dbupdate", [&](const DbfIdxState&) {
    if (!is_optional(args, 1, kText) || !is_optional(args, 2, kTextOrBlock)) return Values();
    return Values{args[1], as_condition(args[2]), args[3], args[4]};
  });
  return count.number_or(-1) >= 0;
}

}  // namespace

void add_keyed_commands(Class& c) {
  c.method("sort", sort).method("total", total).method("join", join).method("update", update);
}

}  // namespace dv
