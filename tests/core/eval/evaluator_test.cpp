#include "core/eval/evaluator.h"

#include <gmock/gmock.h>

#include <random>

#include "core/memory/allocator.h"
#include "core/variable/symbols.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

std::string repeated(std::string_view piece, int times) {
  std::string text;
  while (times-- > 0) text += piece;
  return text;
}

DV_BUILTIN(t_eval) { return exp_eval(args.text(0)); }
DV_BUILTIN(t_break) { break_sequence(); }

DV_BUILTIN(t_flood) {
  for (int i = 0; i < 3000; ++i) exp_eval(std::to_string(i));
  return 1;
}

DV_CLASS(_Echo, t_echo) {
  c.method("repeatafterme", [](Method& m) { return array_of(m.args.count(), m.args[1]); });
}

TEST(Evaluator, ListsHaveNoLimitOfTheirOwn) {
  EXPECT_EQ(Value(exp_eval("{" + repeated("1, ", 99) + "2}")).size(), 100);
  EXPECT_EQ(show(exp_eval("EVAL({|" + repeated("p, ", 40) + "last| last}" + repeated(", 0", 40) + ", 7)")), "7");
  EXPECT_EQ(show(exp_eval(repeated("1+", 2000) + "1")), "2001");
}

TEST(Evaluator, ExcessIsANumberedError) {
  ErrorLog log;
  for (const char* opening : {"(", "{", "- ", "f(", "f(@", "a[", "2^", "x:=", "IF(@"}) {
    EXPECT_EQ(exp_eval(repeated(opening, 1000) + "1"), vgs_errval);
    EXPECT_THAT(log.take(), ElementsAre(309)) << opening;
  }
  EXPECT_EQ(exp_eval(repeated("1+", 3000) + "1"), vgs_errval);
  EXPECT_EQ(exp_eval(static_cast<const char*>(nullptr)), vgs_errval);
  EXPECT_EQ(exp_eval("  "), vgs_errval);
  EXPECT_THAT(log.take(), ElementsAre(315, 319, 407, 309));
}

TEST(Evaluator, EndlessRecursionReachesAnErrorBlockMadeFromText) {
  exp_eval("(seen := 0, ERRORBLOCK({|e| seen := e:gencode}), b := {|| EVAL(b)}, EVAL(b))");
  EXPECT_EQ(show(variable("seen")), "314");
}

TEST(Evaluator, RandomTokensNeverCrash) {
  constexpr const char* kTokens[] = {"a", "s", "1", "2.5", "'t'", "[",  "]",  "(",   ")",     "{",     "}",   "|",
                                     ",", ":", "@", "&",   "->",  ":=", "+=", "++",  "-",     "*",     "<",   ">",
                                     "=", "!", " ", "m",   ".T.", "()", "{|", "if(", "eval(", ".and.", "{1/", "\""};
  std::mt19937 random(1);
  const QuietErrors quiet;
  for (int round = 0; round < 20000; ++round) {
    const TemporaryScope temporaries;
    exp_eval("(a := {1, {2}}, s := 'text')");
    std::string text;
    for (auto length = 1 + random() % 7; length > 0; --length) text += kTokens[random() % std::size(kTokens)];
    ASSERT_NE(exp_eval(text), nullptr) << text;
  }
}

TEST(Evaluator, ErrorsQuoteTheExpression) {
  ErrorLog log;
  declare_public("m") = "NoSuch";
  exp_eval("T_EVAL('1') + &m");
  exp_eval("EVAL({|p| p + q}, 1)");
  exp_eval("{1} [&m]");
  EXPECT_EQ(log.entries.at(0).description,
            "undefined variable;access of undefined variable nosuch;evaluating expression:;'T_EVAL('1') + &m';"
            "after expanding it to:;'T_EVAL('1') + NoSuch'");
  EXPECT_THAT(log.entries.at(1).description, EndsWith("'{ >p<  p + q }'"));
  EXPECT_THAT(log.take(), ElementsAre(307, 307, 202, 309));
}

TEST(Evaluator, ACachedTextFollowsItsVariables) {
  ErrorLog log;
  declare_public("first") = 1;
  EXPECT_EQ(show(exp_eval("first")), "1");
  vgs_sym_delete("first");
  declare_public("second") = 2;  // may take over the symbol
  EXPECT_EQ(exp_eval("first"), vgs_errval);
  declare_public("first") = 3;
  EXPECT_EQ(show(exp_eval("first")), "3");
  EXPECT_THAT(log.take(), ElementsAre(307));
}

TEST(Evaluator, ARunningTextSurvivesTheCacheAndItsVariable) {
  const Var text = declare_public("text") = "(text := 0, T_FLOOD() + T_FLOOD())";
  EXPECT_EQ(show(exp_eval(text.text())), "2");
}

TEST(Evaluator, KeysAndFiltersDoNotSeeABlocksParameters) {
  declare_public("name") = "outer";
  EXPECT_EQ(show(exp_eval("EVAL({|name| T_EVAL('name') + CBFROMSTR('name')}, '/inner')")), "\"outer/inner\"");
}

TEST(Evaluator, BreakLeavesNoParametersBehind) {
  declare_public("p") = "variable";
  EXPECT_TRUE(begin_sequence([] { exp_eval("EVAL({|p| T_BREAK()}, 1)"); }));
  EXPECT_EQ(show(vgsEvalString("p")), "\"variable\"");
}

TEST(Evaluator, RepeatedEvaluationLeaksNothing) {
  const Held block(vgsMakeCodeblock("{'a long text' + 'and more', {1}}[1]"));
  const auto evaluate = [&] {
    const TemporaryScope temporaries;
    const int before = tmpvar_cnt;
    exp_eval("EVAL({|a, s| a[1] + s + s}, {'a long text'}, 'and more')");
    eval(block);
    EXPECT_EQ(tmpvar_cnt, before + 2);
  };
  for (int i = 0; i < 10; ++i) evaluate();
  const size_t blocks = live_block_count();
  for (int i = 0; i < 1000; ++i) evaluate();
  EXPECT_EQ(live_block_count(), blocks);
}

TEST(Evaluator, ReachesTheNamedVariablesOfTheRunningProcedure) {
  ErrorLog log;
  Frame frame("test", "outer", 1, {});
  DVvar* total = frame.local(4);
  DVvar* self = frame.local(call("errornew"));
  const NamedVariable locals[] = {{"Ltotal", &total}, {"Pself", &self}, {nullptr, nullptr}};
  frame.record().locals = locals;
  EXPECT_EQ(show(exp_eval("(_l->total += 1, _o->tries := 2, _q->tries *= _v->total, _o->tries)")), "10");
  for (const char* missing : {"_p->total", "_l->self", "_s->total", "_v->nosuch", "_v->nosuch + 1"}) {
    EXPECT_EQ(exp_eval(missing), vgs_errval) << missing;
  }
  EXPECT_THAT(log.take(), ElementsAre());
}

TEST(Evaluator, NamesFunctionsAndMessagesByText) {
  ErrorLog log;
  declare_public("what") = "RepeatAfterMe";
  DVvar* arguments[] = {call("t_echo"), Value(5)};
  EXPECT_EQ(show(csnomcme("&what", false, 2, arguments)), "{2, 5}");
  EXPECT_EQ(show(exp_eval("T_ECHO():RepeatAfterMe('x', )")), "{3, \"x\"}");

  variable("what") = "IF";
  DVvar* choices[] = {vgs_false, Value("yes"), Value("no")};
  EXPECT_EQ(show(csmacfun("&what")(3, choices)), "\"no\"");
  EXPECT_EQ(csmacfun_name("&what"), vgs_nil_block_fn);
  EXPECT_EQ(csmacfun("&nosuch"), vgs_nil_block_fn);
  EXPECT_THAT(log.take(), ElementsAre(308, 307));
}

}  // namespace
}  // namespace dv::test
