// Operators, IF() and lists.
#include "core/author/value.h"
#include "core/eval/evaluation.h"
#include "core/link/descriptor.h"
#include "core/operator/unary.h"

namespace dv::evaluator {
namespace {

// IF() over `count` arguments, each evaluated on demand. Whatever is amiss gives .F.
template <class Argument>
DVvar* choose(size_t count, Argument argument) {
  if (count < 2) return vgs_false;
  const Value condition = argument(0);
  if (!condition.is_numeric_or_logical()) return vgs_false;
  const size_t branch = condition.logical() ? 1 : 2;
  return branch < count ? argument(branch) : vgs_false;
}

// IF(lCondition, xTrue, [xFalse]) when it is called by name, with values.
DVvar* rtee_iif(int argc, DVvar** argv) {
  return choose(argc, [argv](size_t i) { return argv[i]; });
}
const Descriptor kIfFunction(Descriptor::Kind::runtime_function, "if", rtee_iif, Reach::computes);

}  // namespace

DVvar* unary_plus(DVvar* operand) {
  if (is_numeric_or_logical(operand->VAR_TYPE)) return operand;
  return or_error(rtee_evalerror(Err::illegal_operation, "unary '+' only for numerics"));
}

Tree unary_node(UnaryOperator apply, Tree operand) {
  return operation([apply, operand = std::move(operand)] {
    DVvar* v = operand->value();
    return v ? checked(apply(v)) : nullptr;
  });
}

Tree step_node(UnaryOperator apply, Tree target) {
  return operation(
      [apply, target = std::move(target)] { return refused_in_file("an assignment") ? nullptr : target->step(apply); });
}

Tree binary_node(BinaryOperator apply, Tree left, Tree right) {
  return operation([apply, left = std::move(left), right = std::move(right)]() -> DVvar* {
    DVvar* a = left->value();
    if (!a) return nullptr;
    a = outlasting(*right, a);
    DVvar* b = right->value();
    return b ? checked(apply(a, b)) : nullptr;
  });
}

Tree assignment_node(Tree target, Tree source, CompoundOperator compound) {
  return operation([target = std::move(target), source = std::move(source), compound] {
    return refused_in_file("an assignment") ? nullptr : target->assign(*source, compound);
  });
}

Tree short_circuit_node(bool decisive, Tree left, Tree right) {
  return operation([decisive, left = std::move(left), right = std::move(right)]() -> DVvar* {
    DVvar* a = left->value();
    if (!a) return nullptr;
    if (csifu(a) == decisive) return Value(decisive);
    return or_error(right->value());
  });
}

Tree choice_node(Trees arguments) {
  return operation([arguments = std::move(arguments)] {
    return choose(arguments.size(), [&](size_t i) { return or_error(arguments[i]->value()); });
  });
}

Tree list_node(Trees expressions) {
  return operation([expressions = std::move(expressions)] {
    DVvar* last = nullptr;
    for (const Tree& expression : expressions) {
      last = expression->value();
      if (!last) break;
    }
    return last;
  });
}

Tree syntax_error_node() {
  return operation([] { return yyerror(); });
}

}  // namespace dv::evaluator
