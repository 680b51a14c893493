#include "db/drivers/search.h"

#include <memory>

#include "core/operator/unary.h"
#include "core/runtime.h"
#include "db/drivers/native_block.h"

namespace dv {
namespace {

// The routine of a locate block, which a walk knows by its type.
class PassOver final : public Routine {
 public:
  explicit PassOver(Value condition) : condition_(condition) {}
  DVvar* run(int, DVvar**, DVvar**) const override { return Value(passed_over(condition_)); }
  Value condition() const { return condition_; }

 private:
  Held condition_;
};

}  // namespace

Value make_locate_block(Value for_block) {
  return set_bvar(cre_tmpvar(), std::make_unique<const PassOver>(for_block), 0);
}

// A logical answer, as a condition mostly gives, is negated in place; .NOT. takes any other, and refuses what it must.
DVvar* passed_over(Value condition) {
  DVvar* const answer = vgsBlockEval(condition);
  if (answer->VAR_TYPE == Type::logical) return answer->payload.integer != 0 ? vgs_false : vgs_true;
  return csnotu(answer);
}

Value locate_condition(Value block) {
  const auto* pass_over = block.is_block() ? dynamic_cast<const PassOver*>(block->payload.shared.routine) : nullptr;
  return pass_over ? pass_over->condition() : Value();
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
