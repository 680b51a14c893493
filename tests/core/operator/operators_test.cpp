// What an expression cannot show: fixed types, the shape of results, and the literal forms.
#include <gmock/gmock.h>

#include "core/operator/literal_forms.h"
#include "core/operator/unary.h"
#include "core/settings.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::ElementsAre;

Var fixed(Type type) { return Var(vgsSetFixedEmpty(cre_tmpvar(), type)); }

TEST(Operators, AFixedIntegerWrapsAndWarnsOnlyInDevelopMode) {
  ErrorLog log;
  Var n = fixed(Type::integer);
  n = INT32_MAX;
  EXPECT_EQ(show(csuaddu(n, Value(1), true)), "-2147483648");
  EXPECT_THAT(log.take(), ElementsAre());

  ScopedValue developing(report_threshold, RP_DEVELOP);
  EXPECT_EQ(show(csdecu(n)), "2147483647");
  EXPECT_EQ(show(csumulu(n, n, true)), "1");
  EXPECT_EQ(show(csnaddu(1.9, 1, n, true)), "2");
  EXPECT_EQ(csudivu(n, Value(0), true), vgs_zero);
  EXPECT_THAT(log.take(), ElementsAre(902, 902, 902));
}

// Two integers add by the shortest way: where the result goes, and what a sum beyond 32 bits becomes, are still what
// they are for any sum.
TEST(Operators, TwoIntegersAddWhereAndAsAnySumDoes) {
  ErrorLog log;
  const Held counter(INT32_MAX);
  EXPECT_EQ(csuaddu(counter, Value(1), true), counter.record());
  EXPECT_EQ(counter.type(), Type::number);
  EXPECT_EQ(show(counter), "2147483648");

  const Held left(2), right(3);
  DVvar* sum = csuaddu(left, right, false);
  EXPECT_NE(sum, left.record());
  EXPECT_EQ(show(sum), "5");
  EXPECT_EQ(show(left), "2");
  EXPECT_EQ(show(csuaddu(vgs_int_one, Value(1), true)), "2");
  EXPECT_EQ(show(vgs_int_one), "1");
  EXPECT_THAT(log.take(), ElementsAre());
}

TEST(Operators, EveryStoreMarksAVariableAsAssigned) {
  EXPECT_FALSE(csincu(fixed(Type::number))->is_nil());
  EXPECT_FALSE(csdecu(fixed(Type::integer))->is_nil());
  for (const auto apply : {csuaddu, csusubu, csumulu, csudivu, csumodu, csupowu}) {
    const Var x = fixed(Type::number);
    apply(x, Value(2), true);
    EXPECT_FALSE(x.is_nil());
  }
}

TEST(Operators, DecimalsFollowTheOperation) {
  ScopedValue decimals(settings.decimals, 5);
  const Held one(make_number(1.5, 1)), two(make_number(2.25, 2));
  EXPECT_EQ(csuaddu(one, two, false)->dec, 2);
  EXPECT_EQ(csumulu(one, two, false)->dec, 3);
  EXPECT_EQ(csudivu(one, two, false)->dec, 5);
  EXPECT_EQ(csminusu(two)->dec, 2);
  EXPECT_EQ(csnsubu(0.125, 3, two)->dec, 3);
  EXPECT_EQ(csnmulu(2, kDefaultDecimals, two, false)->dec, 7);
}

TEST(Operators, ABorrowedTextIsNotWrittenTo) {
  char lent[] = "a borrowed text ";
  const Held s;
  set_cvar(s, lent);
  csusubu(s, Value("!"), true);
  EXPECT_EQ(s.text(), "a borrowed text! ");
  EXPECT_STREQ(lent, "a borrowed text ");
}

TEST(Operators, ConstantsAndProtectedVariablesDoNotStep) {
  EXPECT_EQ(show(csincu(vgs_int_one)), "1");
  const Held guarded(1);
  guarded->VAR_STYPE = Mode::protected_variable;
  EXPECT_EQ(show(csincu(guarded)), "1");
  ScopedValue permitted(vgs_assign_ok, true);
  EXPECT_EQ(show(csincu(guarded)), "2");
}

TEST(Operators, LiteralFormsCalculate) {
  const Held n(7), s("abc");
  const std::pair<DVvar*, const char*> results[] = {
      {csnaddu(1, 0, n, false), "8"},
      {csnaddu(3e9, 0, n, false), "3000000007"},
      {csusubn(n, 0.5, 1, false), "6.5"},
      {csnsubu(10, 0, n), "3"},
      {csnmulu(1e9, 0, n, false), "7000000000"},
      {csudivn(n, 2, false), "3.5"},
      {csndivu(14, n), "2"},
      {csumodn(n, 4, false), "3"},
      {csusubn(make_date(40), 9.9, 1, false), "d:00010131"},
      {csuaddc(s, "defgh", false), "\"abcdefgh\""},
      {cscaddu(">", s), "\">abc\""},
      {csuequc(s, "ab"), ".T."},
      {csceequu("ab", s), ".F."},
      {csugtc(s, "abb"), ".T."},
      {cscinu("b", s), ".T."},
      {csucontc(s, "b"), ".F."},
      {cslequ(true, n), ".T."},
      {csnltu_i(6, n), ".T."},
      {csngequ_d(6.5, n), ".F."},
      {csnequu(7.5, n), ".F."},
  };
  for (const auto& [result, expected] : results) EXPECT_EQ(show(result), expected);
}

TEST(Operators, LiteralComparisonsDifferInHowTheyRefuse) {
  ErrorLog log;
  EXPECT_EQ(csuneqc(vgs_nil, "a"), vgs_true);
  EXPECT_EQ(csnequ_i(5, vgs_nil), vgs_true);
  EXPECT_THAT(log.take(), ElementsAre());

  EXPECT_EQ(csnequu(5, Value("a")), vgs_errval);
  EXPECT_EQ(csnequu_i(5, Value("a")), vgs_false);
  EXPECT_EQ(csnltu(5, vgs_nil), vgs_errval);
  EXPECT_EQ(csunequ(variable("undeclared"), vgs_nil), vgs_true);
  EXPECT_THAT(log.take(), ElementsAre(201, 201, 201, 901));
}

TEST(Operators, ExactEqualityLeavesTheSettingAlone) {
  EXPECT_TRUE(Value("ab") == "ab");
  EXPECT_FALSE(flags.exact);
  ScopedValue exact(flags.exact, true);
  EXPECT_TRUE(equals("abc  ", "abc"));
  EXPECT_FALSE(equals("abc", "ab"));
  EXPECT_FALSE(Value("abc  ") == "abc");
}

TEST(Operators, BlocksOfTheSameCodeAreEqual) {
  const auto over = [](int n) { return make_block([](Block& b) -> Value { return b.captured(0); }, n); };
  EXPECT_TRUE(over(1) == over(2));
  EXPECT_FALSE(over(1) == Value(vgs_nil_block));
}

}  // namespace
}  // namespace dv::test
