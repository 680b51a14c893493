#include "db/drivers/search.h"

#include "core/operator/unary.h"
#include "core/runtime.h"
#include "db/drivers/native_block.h"

namespace dv {

Value make_locate_block(Value for_block) {
  return native_block([condition = Held(for_block)] { return csnotu(vgsBlockEval(condition)); });
}

bool search_from_here(Value driver, Value locate_block, const CommandScope& scope) {
  const Value limit = scope.while_condition;
  const auto within_limit = [limit] { return limit.is_nil() || csifu(vgsBlockEval(limit)); };
  const Value go_on =
      limit.is_nil() ? locate_block : native_block([&] { return vgsBlockEvalTrue(locate_block) && within_limit(); });
  eval_in_scope(driver, vgs_nil_block, {{}, go_on, scope.next, scope.record, scope.rest});

  const bool found = within_limit() && !eval(locate_block).logical_or(true) && !get(driver, "eof").is_true();
  put(driver, "setfound", found);
  return get(driver, "found").is_true();
}

bool continue_search(Value driver, Value locate_block) {
  send(driver, "skip");
  return search_from_here(driver, locate_block, {.rest = true});
}

}  // namespace dv
