// The relations that lead out of the current table, counted from 1.
#include "db/builtins/current_table.h"
#include "db/drivers/info_codes.h"

namespace dv {

// DBRELATION([nRelation]): its key expression.
DV_BUILTIN(dbrelation) {
  if (is_given_but_no_number(args, 0)) return vgs_empty_str;
  return table_message_with(kOptional, vgs_empty_str, "relation", args.first(1));
}

// DBRSELECT([nRelation]): the number of the area that it leads into, or 0.
DV_BUILTIN(dbrselect) {
  if (is_given_but_no_number(args, 0)) return vgs_int_zero;
  const WorkArea* child = vgsAreaOfObject(table_message_with(kOptional, {}, "relationobject", args.first(1)));
  return child ? child->areaNo : 0;
}

// DBRELCOUNT(): how many there are.
DV_BUILTIN(dbrelcount) { return table_message(kOptional, vgs_int_zero, "info", Info::relation_count); }

// DBRELMULTI([nRelation], [lMulti]): whether it is one-to-many; sets that.
DV_BUILTIN(dbrelmulti) {
  constexpr int kQueryArguments = 4;  // all NIL
  DVvar* arguments[] = {vgs_nil, vgs_nil, vgs_nil, vgs_nil, args.is_numeric(0) ? args[0] : Value(), args[1]};
  const int given = args[1].is_logical() ? 2 : args.is_numeric(0) ? 1 : 0;
  return table_message_with(kOptional, false, "setrelation", {kQueryArguments + given, arguments});
}

}  // namespace dv
