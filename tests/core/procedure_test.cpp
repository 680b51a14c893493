#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "core/frame/statement_hook.h"
#include "core/link/linker.h"
#include "core/memory/allocator.h"
#include "core/text/text.h"
#include "core/trace/trace.h"
#include "core/value/block.h"
#include "core/variable/declarations.h"
#include "core/variable/symbols.h"
#include "support/child.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::show;
using testing::HasSubstr;

DV_PROCEDURE(t_counter) {
  const Var count = frame.local(frame.param(0));
  return make_block([](Block& b) -> Value { return b.captured(0) = b.captured(0).integer() + 1; }, count);
}

DV_PROCEDURE(t_private) {
  declare_private("depth") = "inner";
  if (frame.args.has(0)) break_sequence(frame.param(0));
  return variable("depth");
}

DV_PROCEDURE(t_typed) {
  frame.returns(Type::text);
  Var number = frame.param(0, Type::number);
  return number = number.number() + 1;
}

DV_PROCEDURE(t_replaced) { return "runtime"; }

// The first and the tenth parameter and the length of the eleventh added into the thirteenth, which may come by
// reference.
DV_PROCEDURE(t_many) {
  Var last = frame.param(12);
  const auto length = static_cast<int64_t>(frame.param(10).text().size());
  return last = last.integer() + frame.param(9).integer() + frame.param(0).integer() + length;
}

TEST(Procedures, ABlockKeepsTheLocalItCaptured) {
  const Value counter = call("t_counter", 10);
  eval(counter);
  eval(call("t_counter", 0));
  EXPECT_EQ(eval(counter).integer(), 12);
}

TEST(Procedures, APrivateIsRestoredAfterReturnAndAfterBreak) {
  declare_public("depth") = "outer";
  const proc_frame* frame = current_frame;
  EXPECT_EQ(call("t_private").text(), "inner");
  EXPECT_EQ(variable("depth").text(), "outer");

  const auto broken = begin_sequence([] { call("t_private", "the reason to stop"); });
  EXPECT_EQ(broken.value().text(), "the reason to stop");
  EXPECT_EQ(variable(" DEPTH ").text(), "outer");
  EXPECT_EQ(current_frame, frame);
}

TEST(Procedures, AMillionCallsLeaveNothingBehind) {
  const auto run = [](int calls) {
    for (Loop pass; calls > 0; calls -= 2) {
      pass.release_temporaries();
      eval(call("t_counter", calls));
    }
  };
  run(10);
  const auto before = std::pair(tmpvar_cnt, live_block_count());
  run(1'000'000);
  EXPECT_EQ(std::pair(tmpvar_cnt, live_block_count()), before);
}

TEST(Procedures, ParametersBeyondTheFirstEightAreBoundAndReleasedAsTheFirst) {
  const Held total(1000);
  const Held text{Value(std::string(100, 'x'))};
  const auto run = [&](int calls) {
    for (Loop pass; calls > 0; --calls) {
      pass.release_temporaries();
      call("t_many", 1, 0, 0, 0, 0, 0, 0, 0, 0, 10, text, 0, by_ref(total));
    }
  };
  EXPECT_EQ(call("t_many", 1, 0, 0, 0, 0, 0, 0, 0, 0, 10, "abc", 0, 100).integer(), 114);
  run(1);
  const auto before = std::pair(tmpvar_cnt, live_block_count());
  run(1000);
  EXPECT_EQ(total.integer(), 1000 + 1001 * 111);
  EXPECT_EQ(std::pair(tmpvar_cnt, live_block_count()), before);
}

TEST(Procedures, OnlyAReferenceLetsTheCalleeChangeAVariable) {
  const QuietErrors errors;
  const Held number(1);
  const Value temporary = 1;
  call("t_typed", number);
  call("t_typed", temporary);
  EXPECT_EQ(errors.last(), Err::type_mismatch);  // the result is no text
  EXPECT_EQ(show(array_of(number, temporary)), "{1, 1}");
  call("t_typed", by_ref(number));
  EXPECT_EQ(number.integer(), 2);
  EXPECT_EQ(call("t_typed", "no number").integer(), 1);
}

TEST(Procedures, AWrongOrMissingTypedParameterIsReportedAndEmpty) {
  const ScopedValue developing(report_threshold, RP_DEVELOP);
  test::ErrorLog log;
  EXPECT_EQ(show(call("t_typed")), "1");
  EXPECT_EQ(log.take(), (std::vector{346, 201}));
  call("t_typed", true);
  EXPECT_EQ(
      log.entries.at(0).description,
      "(warning);Parameter mismatch for parameter #1;expected N - received L;defaulting to empty parameter of type N");
  EXPECT_EQ(log.last().description, "data type mismatch;Illegal return type, expected C - received N");
}

// Statements of code without the debugger (debug .F.) take the short way when the process's first statement came
// before any timer callback, which an earlier test may have run: these statements are all compiled for debugging.
TEST(Procedures, TheStatementHookServesTheEventMode) {
  static std::vector<int> seen;
  ptrDV2TimerCallback = [](int) { seen.push_back(0); };
  event_timing.clock_interval_ms = 60'000;
  Frame frame("module", "timed", 1, {});
  for (int line = 2; line < 9; ++line) frame.line(line);
  EXPECT_EQ(std::exchange(seen, {}), std::vector{0});

  vgsEventProcesType = EventMode::no_timer;
  _GlobProcessEventsPtr = [](int wait) { return seen.push_back(wait), 0; };
  frame.line(9);
  _vgs_check_event(10, true, 30);
  EXPECT_EQ(std::exchange(seen, {}), (std::vector{1000, 30}));

  vgsEventProcesType = EventMode::event_timer;
  event_timer_routine = [](int interval, int) { seen.push_back(interval); };
  for (const int wait : {kDefaultWait, kDefaultWait, 0, 0}) _vgs_check_event(11, true, wait);
  EXPECT_EQ(seen, (std::vector{60'000, 0}));
}

TEST(Procedures, TheStatementHookStoresTheLineAndStepsTheDebugger) {
  static std::vector<int> stops;
  _vgs_debugger = [] { stops.push_back(current_frame->line); };
  Frame frame("module", "stepped", 1, {});
  frame.line(2);
  _sstep = kStopAtNextStatement;
  frame.line(3);
  frame.line(kNoLine);
  EXPECT_EQ(stops, std::vector{3});
}

TEST(Variables, AssignmentDeclaresAPrivateAndClearMemoryKeepsTheProtected) {
  {
    const Frame frame("module", "assigns", 1, {});
    variable("a_very_long_name") = 1;
    EXPECT_TRUE(is_declared("A_VERY_LONGER"));
  }
  EXPECT_FALSE(is_declared("a_very_long_name"));

  // CLEAR MEMORY would take the other tests' variables with it.
  const test::Outcome outcome = test::run_in_child([] {
    declare_public("plain");
    declare_protected("kept", 5);
    vgs_release_level(Release::everything);
    if (is_declared("plain")) return 1;
    std::printf("%s",
                show(array_of(variable("kept"), variable("getlist"), variable("durvanta"), variable("nil"))).c_str());
    const QuietErrors errors;
    snapshot(variable("plain"));
    return errors.last() == Err::undefined_variable ? 0 : 2;
  });
  EXPECT_EQ(outcome.exit_code, 0) << "1: a public was kept, 2: a released one can still be read";
  EXPECT_EQ(outcome.out, "{5, {}, .T., NIL}");
}

TEST(Variables, APrivateStillEndsWithItsProcedureAfterClearMemory) {
  const test::Outcome outcome = test::run_in_child([] {
    declare_public("depth");
    {
      const Frame frame("module", "clears", 1, {});
      vgs_release_level(Release::everything);
    }
    call("t_private");
    return is_declared("depth") ? 1 : 0;
  });
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST(Variables, ConstantsAndProtectedPublicsKeepWhatTheyPromise) {
  test::ErrorLog log;
  declare_constant("limit", 3);
  declare_constant("limit", 4);
  variable("limit") = 5;
  declare_protected("total", 1, Type::number) = "text";
  declare_protected("total", 2, Type::date);
  EXPECT_THAT(log.last().description, HasSubstr("var contains D - requested N;"));
  EXPECT_EQ(log.take(), (std::vector{345, 332, 332, 201}));

  declare_public("plain");
  const Frame frame("module", "releases", 1, {});
  for (const char* name : {"limit", "total"}) release_var(name, true);
  release_var("plain", false);
  EXPECT_EQ(show(array_of(variable("limit"), variable("total"), variable("plain"))), "{3, 2, .F.}");
  release_var("plain", true);
  EXPECT_FALSE(is_declared("plain"));
}

TEST(Procedures, EvenAConstantResultBecomesATemporaryOfTheCaller) {
  const TemporaryScope temporaries;
  const int before = tmpvar_cnt;
  DVvar* result = nullptr;
  {
    Frame frame("module", "answers", 1, {});
    frame.local(5);
    result = frame.finish(vgs_true);
  }
  EXPECT_EQ(result, vgs_true);
  EXPECT_EQ(tmpvar_cnt, before + 1);
  EXPECT_EQ(tmpvar_at(before), vgs_true);
}

// A block's constant result needs no place among the caller's temporaries; while their trace is on it has one, as a
// procedure's has. Any other result is a temporary of the caller either way.
TEST(Procedures, ABlocksConstantResultIsNoTemporaryOfTheCallerUnlessTraced) {
  const TemporaryScope temporaries;
  const Value constant = make_block([](Block&) -> Value { return vgs_true; });
  const Value number = make_block([](Block& b) -> Value { return b.captured(0).integer() * 2; }, 21);
  const int before = tmpvar_cnt;
  EXPECT_EQ(vgsBlockEval(constant), vgs_true);
  EXPECT_EQ(tmpvar_cnt, before);
  DVvar* const doubled = vgsBlockEval(number);
  EXPECT_EQ(show(doubled), "42");
  ASSERT_EQ(tmpvar_cnt, before + 1);
  EXPECT_EQ(tmpvar_at(before), doubled);
  testing::internal::CaptureStderr();
  {
    const ScopedValue traced(DvDebugMask2, DvDebugMask2 | kTraceTemporaries.second);
    EXPECT_EQ(vgsBlockEval(constant), vgs_true);
  }
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(tmpvar_cnt, before + 2);
  EXPECT_EQ(tmpvar_at(before + 1), vgs_true);
}

// A block whose caller does not take the result leaves it no place among the caller's temporaries, unless the result
// holds what its release could show, or a trace shows the frame's end; a declared type is still checked.
TEST(Procedures, ABlockRunForItsEffectHandsOverOnlyAResultThatCouldShow) {
  const TemporaryScope temporaries;
  const Held count(0);
  const Value counter = make_block([](Block& b) -> Value { return b.captured(0) += 1; }, count);
  const Value listing = make_block([](Block& b) -> Value { return array_of(b.captured(0)); }, count);
  const Value typed = make_block(
      [](Block& b) -> Value {
        b.returns(Type::text);
        return b.captured(0);
      },
      count);
  const int before = tmpvar_cnt;
  vgsBlockRun(counter);
  vgsBlockRun(counter);
  EXPECT_EQ(count.integer(), 2);
  EXPECT_EQ(tmpvar_cnt, before);

  vgsBlockRun(listing);
  ASSERT_EQ(tmpvar_cnt, before + 1);
  EXPECT_EQ(show(tmpvar_at(before)), "{2}");

  testing::internal::CaptureStderr();
  {
    const ScopedValue traced(DvDebugMask2, DvDebugMask2 | kTraceTemporaries.second);
    vgsBlockRun(counter);
  }
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(tmpvar_cnt, before + 2);
  EXPECT_EQ(show(tmpvar_at(before + 1)), "3");

  test::ErrorLog log;
  vgsBlockRun(typed);
  vgsBlockRun(vgs_nil);
  EXPECT_EQ(log.take(), (std::vector{201, 312}));
}

TEST(Variables, ADeletedSymbolGivesItsIndexToTheNext) {
  // Names that no other test uses, as the table is the process's.
  const int index = intern_symbol("t_gone");
  vgs_sym_delete("t_gone");
  EXPECT_EQ(vgs_sym_lookup("t_gone"), kNoSymbol);
  EXPECT_EQ(intern_symbol("t_next"), index);
}

const Descriptor replacement(Descriptor::Kind::application_function, "t_replaced_too",
                             [](int, DVvar**) -> DVvar* { return make_text("program"); });

TEST(Linker, FindsFunctionsByTenCharactersAndPrefersTheProgram) {
  EXPECT_EQ(call("T_REPLACED").text(), "program");
  EXPECT_GT(find_fun("  t_counter extra"), 0);
  EXPECT_EQ(find_fun(""), 0);
  const QuietErrors errors;
  EXPECT_TRUE(call("t_nosuch").is_nil());
  EXPECT_EQ(errors.last(), Err::undefined_function);
}

TEST(Linker, PrintsItsTableOnRequest) {
  test::RunOptions options{.environment = {{"DEBUG_FN_NAMES", "1"}}};
  const std::string printed = test::run_program("lifecycle", {}, options).err;
  EXPECT_THAT(printed.substr(printed.find("_init_ftab: glob_ftab:\n")), HasSubstr(" = [var2str]\n"));
  options.environment["NO_DEBUG_FN_NAMES"] = "1";
  EXPECT_EQ(test::run_program("lifecycle", {}, options).err, "");
}

// docs/builtins.md is made from the sources: each function that the linker enters for a program must have been found.
TEST(Linker, EveryRuntimeFunctionOfAProgramIsListed) {
  const test::TempFolder folder;
  const test::RunOptions options{.input = "n1\n", .environment = {{"DEBUG_FN_NAMES", "1"}}};
  const std::string entered = test::run_program("varnel2", {}, options).err;
  const std::string listed = test::read_file(DV_BUILTINS_LIST);
  const std::regex runtime_function(R"(_init_ftab/8:  fun \[(\w+)\])");
  int count = 0;
  for (auto match = std::sregex_iterator(entered.begin(), entered.end(), runtime_function);
       match != std::sregex_iterator(); ++match, ++count) {
    EXPECT_THAT(listed, HasSubstr("| `" + upper_case((*match)[1].str()))) << (*match)[1];
  }
  EXPECT_GT(count, 500);
}

TEST(Linker, NoTwoRuntimeFunctionsShareTenCharacters) {
  std::set<std::string> names;
  for (const Descriptor* d = Descriptor::first(); d; d = d->next) {
    if (d->kind != Descriptor::Kind::runtime_function) continue;
    EXPECT_TRUE(names.insert(lower_case(d->name).substr(0, kSignificantName)).second) << d->name;
  }
}

}  // namespace
}  // namespace dv
