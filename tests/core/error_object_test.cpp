#include <gmock/gmock.h>

#include "core/error/description.h"
#include "core/eval/evaluator.h"
#include "core/status.h"
#include "core/variable/symbols.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

TEST(ErrorObject, TheBlockReceivesTheErrorAndEvaluationGoesOn) {
  exp_eval(
      "ERRORBLOCK({|e, unused, noio| seen := {e:genCode, e:severity, e:description, e:subCode, e:subSystem, noio}})");
  EXPECT_EQ(show(exp_eval("{'a' = 1, 2}")), "{.F., 2}");
  EXPECT_EQ(show(variable("seen")), "{201, 2, \"data type mismatch;in equals '=' operation\", 0, \"BASE\", .F.}");

  const Held io_done(declare_public("_InitIoDone"));
  declare_public("_InitIoDone") = false;
  call("_errcaller", 312, 1, "one\ntwo", 17, "DBFIDX");
  EXPECT_EQ(show(variable("seen")), "{312, 1, \"Wrong argument type;one;two\", 17, \"DBFIDX\", .T.}");

  variable("_InitIoDone") = true;
  DVvar* application_record = vgs_sym_var("oApplic");
  const Mode mode = application_record->VAR_STYPE;
  const Held application(variable("oApplic"));
  const ScopeExit put_back([&] {
    variable("oApplic") = application;
    application_record->VAR_STYPE = mode;
    variable("_InitIoDone") = io_done;
  });
  application_record->VAR_STYPE = Mode::plain;
  variable("oApplic") = 0;
  vgs_rte_io(Err::file_open, "");
  EXPECT_TRUE(variable("seen")[6].is_true());
}

TEST(ErrorObject, ErrorsBelowTheThresholdAreDropped) {
  ErrorLog log;
  vgs_rte(Err::developer_warning, "quiet");
  EXPECT_EQ(vgs_lastRte, Err::developer_warning);
  ScopedValue developing(report_threshold, RP_DEVELOP);
  vgs_rte(Err::command_not_found, "never");
  vgs_rte(static_cast<Err>(998), "loud");
  EXPECT_THAT(log.take(), testing::ElementsAre(998));
}

TEST(ErrorObject, ABlockMayReplaceItselfOrBreak) {
  const Held breaking(make_block([](Block& b) -> Value { break_sequence(get(b.param(0), "gencode")); }));
  declare_public("breaking") = Value(breaking);
  exp_eval("ERRORBLOCK({|| ERRORBLOCK(breaking), 'goes on'})");
  vgs_rte(Err::syntax, "");
  EXPECT_TRUE(call("errorblock").is_same(breaking));

  for (int i = 0; i < 10; ++i) EXPECT_EQ(show(begin_sequence([] { exp_eval("nosuch"); }).value()), "307");
  EXPECT_EQ(error_nesting(), 0);
}

TEST(ErrorObject, WhatIsNoBlockLeavesTheBlockInPlace) {
  const Held before(call("errorblock"));
  const ScopeExit put_back([&] { call("errorblock", before); });
  const Held own(exp_eval("(ERRORBLOCK({|e| seen := e:gencode}), ERRORBLOCK())"));
  for (const char* replacement : {"5", "'text'", "NIL"}) {
    SCOPED_TRACE(replacement);
    EXPECT_TRUE(Value(exp_eval(std::string("ERRORBLOCK(") + replacement + ")")).is_same(own));
    EXPECT_EQ(show(exp_eval("(seen := 0, {'a' = 1, seen}[2])")), "201");
  }
}

TEST(ErrorObject, LongLinesAreBrokenAndShortened) {
  const std::string start(56, 'a'), end(15, 'z'), piece(40, 'p');
  EXPECT_EQ(dialog_lines(start + "-----" + end), start + "-----" + end);
  EXPECT_EQ(dialog_lines(start + "------" + end), start + " ... " + end);
  EXPECT_EQ(dialog_lines("a,b;" + piece + "," + start + piece + end), "a,b;" + piece + ",;" + start + " ... " + end);

  EXPECT_EQ(dialog_lines("c:\\data"), "c:\\data");
  ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  EXPECT_EQ(dialog_lines("c:\\data"), "c:/data");
}

}  // namespace
}  // namespace dv::test
