// The key and the condition that an index file holds may compute, but not act: opening a file that someone sent runs
// no code of theirs.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "core/eval/evaluation.h"
#include "core/value/block.h"
#include "db/engine/index/support/index_test.h"
#include "platform/filesystem.h"
#include "support/child.h"

// A function of the program, which an index's key may call. It is the program's own code, so it may do what it likes.
DV_PROGRAM_PROCEDURE("keys", keytail, 10) {
  const dv::Value exists = dv::exp_eval("FILE('t.dbf')");
  return exists.is_true() ? "" : "?";
}

// One that runs the block that it is given, as programs do.
DV_PROGRAM_PROCEDURE("keys", keyrun, 20) {
  const dv::Value block = frame.param(0);
  if (block.is_block()) dv::vgsBlockEval(block);
  return "";
}

namespace dv::test {
namespace {

constexpr const char* kKey = "name + SPACE(20) + name + SPACE(20) + name + SPACE(20) + name";
constexpr const char* kCondition = "name <> 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz'";

class FileExpression : public IndexTest {
 protected:
  void SetUp() override {
    create_table(10);
    ASSERT_TRUE(build({"x", kKey, kCondition}));
    call("dbcloseall");
    index = read_file("x.idx");
    write_file("victim", "kept");
  }

  // The index with one of its texts replaced by another that is no longer.
  void write_index_with(const std::string& original, const std::string& text) const {
    std::string bytes = index;
    const size_t at = bytes.find(original);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LE(text.size(), original.size());
    bytes.replace(at, original.size(), text + std::string(original.size() - text.size(), '\0'));
    write_file("x.idx", bytes);
  }

  // The index with another key, of at most the length that the file holds.
  void write_index_with_key(const std::string& text) const {
    constexpr size_t kKeyText = 82, kKeyRoom = 430;
    ASSERT_LT(text.size(), kKeyRoom);
    std::string bytes = index;
    bytes.replace(kKeyText, kKeyRoom, text + std::string(kKeyRoom - text.size(), '\0'));
    write_file("x.idx", bytes);
  }

  // Opens the table and adds the index, which must be refused with an error that names it.
  void expect_refused(bool read_only, int error = 202) {
    SCOPED_TRACE(read_only ? "read-only" : "exclusive");
    ASSERT_TRUE(call("dbusearea", true, Value(), "t", Value(), read_only, read_only).is_true());
    EXPECT_FALSE(call("ordlistadd", "x").is_true());
    const std::string given = errors.last().description;
    EXPECT_NE(given.find("x.idx"), std::string::npos) << given;
    EXPECT_EQ(errors.take(), std::vector{error}) << given;
    EXPECT_EQ(run("INDEXORD()"), "0");
    call("dbcloseall");
  }

  // Refused for both kinds of open, and nothing ran.
  void expect_refused_running_nothing(int error = 202) {
    expect_refused(true, error);
    expect_refused(false, error);
    EXPECT_FALSE(platform::exists("ran"));
    EXPECT_EQ(read_file("victim"), "kept");
  }

  struct Crafted {
    const char* text;
    bool is_condition;
  };

  // What opening the table and adding the index did in a child that may take 30 s of processor time and 300 MB of
  // memory beyond what it holds: the numbers of the errors and whether the index was added, or how the child ended.
  static std::string open_within_bounds() {
    // Far more time than any of these keys takes, and far less than the hours that a crafted one could cost: a
    // machine busy with other work runs them many times slower than an idle one.
    constexpr rlim_t kSeconds = 30;
    const RunOptions options{.timeout_ms = 2 * kSeconds * 1000};
    const Outcome outcome = run_in_child(
        [] {
          constexpr size_t kRoom = size_t{300} << 20;
          const rlimit time{kSeconds, kSeconds + 1};
          if (setrlimit(RLIMIT_CPU, &time) != 0 || !limit_memory_growth(kRoom)) return 1;
          const ErrorLog log;
          use(true);
          const bool added = call("ordlistadd", "x").is_true();
          for (const ErrorLog::Entry& entry : log.entries) std::printf("%d ", static_cast<int>(entry.number));
          std::printf("%s", added ? "added" : "refused");
          std::fflush(stdout);
          return 0;
        },
        options);
    if (outcome.signal != 0) return format("ended by signal %d", outcome.signal);
    if (outcome.exit_code != 0) return format("exit %d: %s", outcome.exit_code, outcome.err.c_str());
    return outcome.out;
  }

  std::string index;
};

TEST_F(FileExpression, AKeyOrConditionThatActsIsRefusedAndRunsNothing) {
  const Crafted cases[] = {
      {"__RUN('touch ran')", false},
      {"FERASE('victim')", false},
      {"ERRORBLOCK(breaker)", false},
      {"IIF(FIELDPUT(1, 'changed') == NIL, name, name)", false},
      {"(name := 'changed')", false},
      {"IIF(.T., name, name) + (t->(DBGOBOTTOM()), name)", false},
      {"FERASE('victim') == 0", true},
      {"(name := 'changed') <> ''", true},
      // The program's own function runs free, but what the file gives it is still the file's.
      {"keytail(__RUN('touch ran'))", false},
      {"name + keytail(FERASE('victim'))", false},
      {"&command", false},
      {"EVAL(runner)", false},
  };
  run("breaker := {|e| BREAK(e)}");
  run("command := \"__RUN('touch ran')\"");
  run("runner := {|| FERASE('victim')}");
  const Value error_block = snapshot(call("errorblock"));
  for (const Crafted& crafted : cases) {
    SCOPED_TRACE(crafted.text);
    write_index_with(crafted.is_condition ? kCondition : kKey, crafted.text);
    expect_refused_running_nothing();
    EXPECT_TRUE(Value(call("errorblock")).is_same(error_block));
    ASSERT_TRUE(use(false));
    EXPECT_EQ(run("(DBGOTO(1), TRIM(name))").find("changed"), std::string::npos);
    call("dbcloseall");
  }
}

// One that only acts on some records passes the open, and is stopped where it would act.
TEST_F(FileExpression, AKeyThatActsLaterIsRefusedThereAndTheIndexGivenUp) {
  write_index_with(kKey, "IIF(RECNO() == 3, __RUN('touch ran'), PADR(name, 100))");
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  run("DBGOTO(3), FIELDPUT(1, 'zz'), DBGOTO(1)");
  EXPECT_NE(errors.last().description.find("x.idx"), std::string::npos) << errors.last().description;
  EXPECT_EQ(errors.take(), std::vector{202});
  EXPECT_EQ(run("INDEXORD()"), "0");
  EXPECT_FALSE(platform::exists("ran"));
}

TEST_F(FileExpression, AKeyThatEndsTheProgramDoesNotEndIt) {
  write_index_with(kKey, "__QUIT()");
  constexpr int kWentOn = 3;
  const Outcome outcome = run_in_child([] {
    const ErrorLog log;
    use(true);
    call("ordlistadd", "x");
    return log.entries.size() == 1 && log.entries[0].number == Err::illegal_operation ? kWentOn : 0;
  });
  EXPECT_EQ(outcome.exit_code, kWentOn) << outcome.err;
}

// The texts that such an expression builds stay within a few megabytes: the address space left to the child would not
// hold the first of them.
TEST_F(FileExpression, AKeyThatBuildsGigabytesStopsWithinMegabytes) {
  write_index_with(kKey, "LEN(SPACE(1500000000) + SPACE(1500000000))");
  constexpr int kStoppedEarly = 3;
  const Outcome outcome = run_in_child([] {
    constexpr size_t kRoom = size_t{256} << 20;
    if (!limit_memory_growth(kRoom)) return 1;
    const ErrorLog log;
    use(true);
    call("ordlistadd", "x");
    return !log.entries.empty() && log.entries[0].number == Err::string_too_long ? kStoppedEarly : 0;
  });
  EXPECT_EQ(outcome.exit_code, kStoppedEarly) << outcome.err;
}

// The text is one expression as it stands, without blocks: nothing is put around it that it could close.
TEST_F(FileExpression, AKeyOrConditionThatIsNotOneExpressionIsRefused) {
  const Crafted cases[] = {
      {"1 } == {|| FERASE('victim')} .OR. {1", false},
      {"name } + {|| __RUN('touch ran')}:eval() + {name", false},
      {"EVAL({|| FERASE('victim')})", false},
      {"keyrun({|| FERASE('victim')})", false},
      {"{|| name}", false},
      {"name + { >< __RUN('touch ran') }", false},
      {"name, FERASE('victim')", false},
      {"name +", false},
      {"EVAL({|| FERASE('victim')}) == 0", true},
      {".T. } .AND. {", true},
  };
  for (const Crafted& crafted : cases) {
    SCOPED_TRACE(crafted.text);
    write_index_with(crafted.is_condition ? kCondition : kKey, crafted.text);
    expect_refused_running_nothing(309);
  }
}

// A key that leaves its block hands the program's function a block of its own, which runs nothing.
TEST_F(FileExpression, AKeyThatHandsTheProgramABlockRunsNothing) {
  for (const char* key :
       {"1 } == keyrun({|| FERASE('victim')}) .OR. {1", "name } + keyrun({|| __RUN('touch ran')}) + {name"}) {
    SCOPED_TRACE(key);
    write_index_with(kKey, key);
    expect_refused_running_nothing(309);
  }
}

// However it came to be made while a file's expression ran, a block keeps the file's rules when the program runs it
// later, or hands it to a function of its own.
TEST_F(FileExpression, ABlockMadeUnderTheRulesOfAFileKeepsThem) {
  const std::string file = "crafted.idx";
  Value block;
  {
    const evaluator::FileRules rules(file);
    block = snapshot(exp_eval("{|| FERASE('victim')}"));
  }
  ASSERT_TRUE(block.is_block());
  for (const bool by_function : {false, true}) {
    if (by_function) call("keyrun", block);
    if (!by_function) vgsBlockEval(block);
    EXPECT_NE(errors.last().description.find(file), std::string::npos) << errors.last().description;
    EXPECT_EQ(errors.take(), std::vector{202});
    EXPECT_EQ(read_file("victim"), "kept");
  }
}

// A file's expression that the program's own code evaluates while another runs draws on the budget of the outer one,
// so that going round through the program gains nothing.
TEST_F(FileExpression, AnExpressionEvaluatedWithinAnotherSharesItsBudget) {
  const std::string file = "crafted.idx";
  const evaluator::FileRules outer(file);
  ASSERT_TRUE(Value(exp_eval("SPACE(5000000)")).is_text());
  {
    const evaluator::OwnCode own_code;
    ASSERT_TRUE(Value(exp_eval("SPACE(5000000)")).is_text());
    const evaluator::FileRules inner(file);
    exp_eval("SPACE(5000000)");
  }
  EXPECT_EQ(errors.take(), std::vector{319});
}

// Crafted keys that would take gigabytes or hours: each opens, or is refused, within seconds and megabytes.
TEST_F(FileExpression, AKeyOpensOrIsRefusedWithinSecondsAndMegabytes) {
  const std::string doubling = "{|b, n| IIF(n > 0, {EVAL(b, b, n - 1), EVAL(b, b, n - 1)}, 0)}";
  const std::string adding = "{|b, n| IIF(n > 0, EVAL(b, b, n - 1) + EVAL(b, b, n - 1), 1)}";
  std::string texts = "SPACE(8000000)";
  for (int i = 1; i < 26; ++i) texts += ",SPACE(8000000)";
  std::string zeros = "0";
  for (int i = 1; i < 100; ++i) zeros += ",0";
  run("twice := " + adding);
  run("grow := {|b, n| IIF(n > 0, {EVAL(b, b, n - 1), EVAL(b, b, n - 1)}, {" + zeros + "})}");
  struct Case {
    std::string key, outcome;
  };
  const Case cases[] = {
      // It leaves its block.
      {"1 } == LEN(EVAL(" + doubling + ", " + doubling + ", 26)) .OR. {1", "309 refused"},
      {"STR(EVAL(" + adding + ", " + adding + ", 60), 100)", "309 refused"},
      // Steps through the program's own block, and arrays made there.
      {"STR(EVAL(twice, twice, 60), 100)", "202 refused"},
      {"STR(LEN(EVAL(grow, grow, 20)), 100)", "409 refused"},
      // Texts made by separate calls.
      {"STR(LEN({" + texts + "}), 100)", "319 refused"},
      // A short packed text that stands for hundreds of megabytes.
      {"STR(LEN(__CHRUZP(CHR(239) + CHR(239) + CHR(1) + REPLICATE(CHR(244) + CHR(255) + 'a', 1350000))), 100)",
       "319 refused"},
      // Pictures that insert many literals into a long text, or that repeat a function letter.
      {"STR(LEN(TRANSFORM(1, '@_ ' + REPLICATE('9-', 2000000))), 100)", "319 refused"},
      {"STR(LEN(TRANSFORM(SPACE(1000000), '@R ' + REPLICATE('-', 1000000))), 100)", "added"},
      {"STR(LEN(TRANSFORM(SPACE(2000000), '@' + REPLICATE('!', 2000000))), 100)", "added"},
      {"STR(LEN(TRANSFORM(-1, '@F ' + REPLICATE('$', 3000000))), 100)", "319 refused"},
      // Searches.
      {"STR(AT(REPLICATE('a', 1000000) + 'b', REPLICATE('a', 2000000)), 100)", "added"},
      {"STR(RAT(REPLICATE('a', 1000000) + 'b', REPLICATE('a', 2000000)), 100)", "added"},
      {"STR(LEN(STRTRAN(REPLICATE('a', 2000000), REPLICATE('a', 1000000) + 'b')), 100)", "added"},
      {"STR(ATANYCHAR(REPLICATE('b', 2000000), REPLICATE('a', 2000000)), 100)", "added"},
      {"STR(IIF(REPLICATE('a', 1000000) + 'b' $ REPLICATE('a', 2000000), 1, 0), 100)", "added"},
  };
  for (const Case& crafted : cases) {
    SCOPED_TRACE(crafted.key);
    write_index_with_key(crafted.key);
    EXPECT_EQ(open_within_bounds(), crafted.outcome);
  }
}

TEST_F(FileExpression, AKeyThatComputesIsUsed) {
  const Order order{"y", "UPPER(SUBSTR(t->name, 1, 5)) + STR(FIELD->n, 10, 2) + DTOS(CTOD('')) + keytail()"};
  ASSERT_TRUE(call("dbusearea", true, Value(), "t").is_true());
  ASSERT_TRUE(build(order));
  call("dbcloseall");
  ASSERT_TRUE(call("dbusearea", true, Value(), "t", Value(), true, true).is_true());
  ASSERT_TRUE(call("ordlistadd", "y").is_true());
  verify(order);
  call("dbgoto", 4);
  const Value sought = snapshot(exp_eval(order.key));
  call("dbgotop");
  EXPECT_TRUE(call("dbseek", sought).is_true());
  EXPECT_EQ(call("indexord").integer(), 1);
}

}  // namespace
}  // namespace dv::test
