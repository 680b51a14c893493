// =, ==, #, <, <=, >, >= and $, on two values and on a value and a literal.
#include <compare>
#include <optional>

#include "core/error/raise.h"
#include "core/language/language.h"
#include "core/operator/literal_forms.h"
#include "core/operator/operators.h"
#include "core/operator/result.h"
#include "core/operator/type_class.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "core/value/block.h"

namespace dv {
namespace {

using namespace operators;
using Order = std::partial_ordering;
using OrderTest = bool (*)(Order);

constexpr const char* kInEquals = "in equals '=' operation";
constexpr const char* kInExactlyEquals = "in exactly equals '==' operation";
constexpr const char* kInNotEquals = "in not equals '#' operation";
constexpr const char* kInLess = "in less than '<' operation";
constexpr const char* kInLessOrEqual = "in less than or equal '<=' operation";
constexpr const char* kInSubset = "only character can do subset '$' on character";

DVvar* answer(bool state) { return state ? vgs_true : vgs_false; }
DVvar* refuse(const char* text) { return vgs_rte(Err::type_mismatch, text); }
bool holds_text(const DVvar* v) { return is_text(v->VAR_TYPE); }
bool is_undeclared(const DVvar* v) { return v->VAR_STYPE == Mode::undeclared; }

bool texts_equal(std::string_view a, std::string_view b) { return vgsNatEqual(a, b); }

bool texts_exactly_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  ScopedValue exact(flags.exact, true);
  return texts_equal(a, b);
}

// Of two values of one type class; nothing for the types that have no order.
std::optional<Order> order_of(const DVvar* left, const DVvar* right) {
  if (holds_text(left)) return vgsNatCompare(left->text(), right->text()) <=> 0;
  if (is_numeric(left->VAR_TYPE)) return number_of(left) <=> number_of(right);
  if (left->VAR_TYPE == Type::logical) return (number_of(left) != 0) <=> (number_of(right) != 0);
  if (left->VAR_TYPE == Type::date) return left->payload.integer <=> right->payload.integer;
  return std::nullopt;
}

// Nothing for the types that have no identity.
std::optional<bool> are_identical(const DVvar* left, const DVvar* right) {
  if (is_block(left->VAR_TYPE)) return same_block_function(left->payload.shared.routine, right->payload.shared.routine);
  if (has_head(left->VAR_TYPE)) return left->head() == right->head();
  if (left->VAR_TYPE == Type::screen) return left->payload.pointer == right->payload.pointer;
  return std::nullopt;
}

struct Equality {
  const char* spelling;
  const char* refusal;
  bool (*on_texts)(std::string_view, std::string_view);
};

constexpr Equality kEquals{"=", kInEquals, texts_equal};
constexpr Equality kExactlyEquals{"==", kInExactlyEquals, texts_exactly_equal};
constexpr Equality kNotEquals{"!=", kInNotEquals, texts_equal};

// After an error the operands are not equal. One for each kind, so that its test of two texts is made in place.
template <const Equality& equality>
bool are_equal(const DVvar* left, const DVvar* right) {
  if (is_undeclared(left) || is_undeclared(right)) {
    vgs_rte(Err::warning, format("undefined variable in '%s' operation", equality.spelling));
    return false;
  }
  if (vgsSameTypeClass(left, right)) {
    if (holds_text(left)) return equality.on_texts(left->text(), right->text());
    if (const auto order = order_of(left, right)) return *order == 0;
    if (const auto same = are_identical(left, right)) return *same;
    if (left->VAR_TYPE == Type::nil) return true;
  } else if (left->is_nil() || right->is_nil()) {
    return left->is_nil() && right->is_nil();
  }
  refuse(equality.refusal);
  return false;
}

bool less(Order order) { return order < 0; }
bool less_or_equal(Order order) { return order <= 0; }
bool greater(Order order) { return order > 0; }
bool greater_or_equal(Order order) { return order >= 0; }

// One for each test, so that two numbers, the commonest operands, are ordered in place.
template <OrderTest test>
DVvar* compare(const DVvar* left, const DVvar* right, const char* refusal) {
  if (is_numeric(left->VAR_TYPE) && is_numeric(right->VAR_TYPE))
    return answer(test(number_of(left) <=> number_of(right)));
  if (!vgsSameTypeClass(left, right)) return refuse(refusal);
  if (const auto order = order_of(left, right)) return answer(test(*order));
  // Of two identities, <= and >= ask whether they are the same, < and > whether they differ.
  if (const auto same = are_identical(left, right)) return answer(*same == test(Order::equivalent));
  return vgs_errval;
}

// An equality test of a literal with a value of another type: NIL merely differs.
DVvar* unlike_literal(const DVvar* v, DVvar* when_nil, const char* refusal) {
  return v->is_nil() && !is_undeclared(v) ? when_nil : refuse(refusal);
}

DVvar* compare_literal(double x, const DVvar* v, OrderTest test, const char* refusal) {
  return is_calculable(v) ? answer(test(x <=> number_of(v))) : refuse(refusal);
}

DVvar* occurs(std::string_view part, std::string_view text) { return answer(vgs_memmem(part, text) >= 0); }

// Two texts in buffers, as a condition mostly compares a field with a wanted text, go to their test at once: are_equal
// finds the same after its tests. Their lengths are then known to count the terminator.
bool in_buffer(const DVvar* v) { return v->VAR_TYPE == Type::text && v->len > 0 && !is_undeclared(v); }

}  // namespace

bool values_equal(DVvar* left, DVvar* right) {
  if (in_buffer(left) && in_buffer(right)) {
    return texts_equal(left->text(), right->text());
  }
  return are_equal<kEquals>(left, right);
}
DVvar* csuequu(DVvar* left, DVvar* right) { return answer(values_equal(left, right)); }

DVvar* csueequu(DVvar* left, DVvar* right) { return answer(are_equal<kExactlyEquals>(left, right)); }

DVvar* csunequ(DVvar* left, DVvar* right) { return answer(!are_equal<kNotEquals>(left, right)); }

DVvar* csultu(DVvar* left, DVvar* right) { return compare<less>(left, right, kInLess); }
DVvar* csulequ(DVvar* left, DVvar* right) { return compare<less_or_equal>(left, right, kInLessOrEqual); }
DVvar* csugtu(DVvar* left, DVvar* right) { return compare<greater>(left, right, "in greater than '>' operation"); }

DVvar* csugequ(DVvar* left, DVvar* right) {
  return compare<greater_or_equal>(left, right, "in greater than or equal '>=' operation");
}

DVvar* csuinu(DVvar* left, DVvar* right) { return holds_text(left) ? cscinu(left->text(), right) : refuse(kInSubset); }

DVvar* cscinu(std::string_view text, DVvar* v) { return holds_text(v) ? occurs(text, v->text()) : refuse(kInSubset); }
DVvar* csucontc(DVvar* v, std::string_view text) { return holds_text(v) ? occurs(v->text(), text) : refuse(kInSubset); }

DVvar* csuequc(DVvar* v, std::string_view text) {
  return holds_text(v) ? answer(texts_equal(v->text(), text)) : unlike_literal(v, vgs_false, kInEquals);
}

DVvar* csuneqc(DVvar* v, std::string_view text) {
  return holds_text(v) ? answer(!texts_equal(v->text(), text)) : unlike_literal(v, vgs_true, kInNotEquals);
}

DVvar* csceequu(std::string_view text, DVvar* v) {
  return holds_text(v) ? answer(texts_exactly_equal(text, v->text())) : unlike_literal(v, vgs_false, kInExactlyEquals);
}

DVvar* csugtc(DVvar* v, std::string_view text) {
  return holds_text(v) ? answer(vgsNatCompare(v->text(), text) > 0) : refuse(kInLess);
}

DVvar* cslequ(bool state, DVvar* v) {
  return is_calculable(v) ? answer(state == (number_of(v) != 0)) : unlike_literal(v, vgs_false, kInEquals);
}

DVvar* csnequ(double x, DVvar* v) {
  if (is_calculable(v)) return answer(x != number_of(v));
  return unlike_literal(v, vgs_true, "in not equals '# or != or <>' operation");
}

DVvar* csnequu(double x, DVvar* v) {
  if (is_calculable(v)) return answer(x == number_of(v));
  return unlike_literal(v, vgs_false, "in equals '= or ==' operation");
}

DVvar* csngequ(double x, DVvar* v) { return compare_literal(x, v, greater_or_equal, kInLessOrEqual); }
DVvar* csngtu(double x, DVvar* v) { return compare_literal(x, v, greater, kInLess); }
DVvar* csnlequ(double x, DVvar* v) { return compare_literal(x, v, less_or_equal, kInLessOrEqual); }
DVvar* csnltu(double x, DVvar* v) { return compare_literal(x, v, less, kInLess); }

}  // namespace dv
