#include "db/drivers/search.h"

#include <memory>

#include "core/operator/operators.h"
#include "core/operator/unary.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"
#include "db/drivers/area/field_variable.h"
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

// A text that ends in no blank cannot be found in the blanks that pad a record, so the search ends where the table
// knows them to begin: for a line of a page, after some dozens of its thousands of bytes.
Value field_holds_text(Block& b) {
  DVvar* const field = vgs_getvar(b.captured(0).integer());
  const std::string_view text = b.captured(1)->text();  // the block is made with a text
  const std::optional<std::string_view> searched = text.ends_with(' ') ? std::nullopt : text_before_known_blanks(field);
  return searched ? Value(vgs_memmem(text, *searched) >= 0) : Value(csuinu(b.captured(1), field));
}

std::optional<TextInField> text_sought(Value block) {
  if (!runs_body(block, field_holds_text)) return std::nullopt;
  DVvar* const* const captured = block->head()->ARR_BUFF;
  return TextInField{Value(captured[0]).integer(), captured[1]->text()};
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
