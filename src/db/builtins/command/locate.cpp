// LOCATE and CONTINUE. The table keeps the condition, so CONTINUE goes on with the last LOCATE of the current area.
#include "core/frame/statement_hook.h"
#include "db/builtins/current_table.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"
#include "db/drivers/search.h"

namespace dv {

// __DBLOCATE(bFor, [bWhile], [nNext], [nRecord], [lRest]): moves to the first record in scope that meets a condition.
DV_PROCEDURE(__dblocate) {
  const Value wanted = frame.param(0, Type::block);
  const CommandScope scope{.while_condition = frame.optional_param(1, Type::block),
                           .next = frame.optional_param(2, Type::integer),
                           .record = frame.optional_param(3, Type::integer),
                           .rest = frame.optional_param(4, Type::logical)};
  if (!table_in_use()) return command_failed(CommandError::no_table, "LOCATE");
  const CurrentTable table(kOptional);
  put(table, "setfound", false);
  if (wanted.is_nil()) return command_failed(CommandError::block_expected, "LOCATE");
  vgs_process_events();
  if (scope.while_condition.is_nil() && scope.next.is_nil() && !scope.rest.is_true()) send(table, "gotop");
  const Value locate_block = make_locate_block(wanted);
  send(table, "info", Info::locate_block, locate_block);
  return search_from_here(table, locate_block, scope);
}

// __DBCONTINUE(): moves on to the next such record, anywhere in the rest of the table.
DV_PROCEDURE(__dbcontinue) {
  if (!table_in_use()) return command_failed(CommandError::no_table, "CONTINUE");
  const CurrentTable table(kOptional);
  const Value locate_block = send(table, "info", Info::locate_block);
  if (locate_block.is_nil() || !locate_block.is_block()) {
    return command_failed(CommandError::block_expected, "CONTINUE");
  }
  vgs_process_events();
  return continue_search(table, locate_block);
}

}  // namespace dv
