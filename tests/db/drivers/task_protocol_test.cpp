// A message's task ends with its name dropped, whether BLOCKDONE is set or not, and when BLOCKSTART or BLOCKDONE
// BREAKs out of it: the names that the program follows, PROCNAME and the next task are as though it had ended.
#include "core/error/sequence.h"
#include "db/builtins/support/command_test.h"

namespace dv::test {
namespace {

DV_BUILTIN(t_breaktask) { break_sequence(); }

class TaskProtocol : public CommandTest {
 protected:
  void SetUp() override {
    create("t", "{{'n', 'N', 2, 0}}");
    // From here on `names` follows the names of the running tasks.
    ASSERT_EQ(run("DBAPPEND(), o := DBOBJECT(), names := o:task(), log := {}, LEN(names)"), "0");
  }
};

TEST_F(TaskProtocol, ATaskEndsWithItsNameDroppedHoweverItsBlocksGo) {
  struct Case {
    const char* blocks;
    bool breaks;
    const char* log;  // what the blocks noted, with the names while they ran
  };
  const Case cases[] = {
      {"", false, "{}"},
      {"o:blockdone({|d, t, a, i, k, r, s| AADD(log, {t, s, names[1]})})", false,
       R"({{"FIELDPUT", 1001, "FIELDPUT"}})"},
      {"o:blockdone({|d, t| AADD(log, {t, names[1]}), T_BREAKTASK()})", true, R"({{"FIELDPUT", "FIELDPUT"}})"},
      {"o:blockstart({|d, t| AADD(log, {t, names[1]}), T_BREAKTASK()})", true, R"({{"FIELDPUT", "FIELDPUT"}})"},
  };
  for (const Case& c : cases) {
    run(std::string("log := {}, o:blockstart(NIL), o:blockdone(NIL), ") + (*c.blocks ? c.blocks : "NIL"));
    const bool broke = begin_sequence([] { exp_eval("FIELDPUT(1, 7)"); }).has_value();
    EXPECT_EQ(broke, c.breaks) << c.blocks;
    EXPECT_EQ(run("o:blockstart(NIL), o:blockdone(NIL), {log, LEN(names), o:procname()}"),
              std::string("{") + c.log + R"(, 0, ""})")
        << c.blocks;
    EXPECT_EQ(run("{FIELDPUT(1, 8), LEN(names), o:procname()}"), R"({8, 0, ""})") << c.blocks;
  }
}

// An error block that FIELDPUT raises sends FIELDPUT again, a dozen deep. The names show the outer FIELDPUT and the
// error that it reports, within which the others run, and every task drops its own name.
TEST_F(TaskProtocol, TasksThatAnErrorBlockNestsLeaveNoNames) {
  run("deep := 0, shown := {}, old := ERRORBLOCK({|e| IIF(++deep < 12, FIELDPUT(1, 'x'), shown := ACLONE(names)), "
      ".F.})");
  EXPECT_EQ(run("{FIELDPUT(1, 'x'), deep, shown, LEN(names), o:procname()}"),
            R"({NIL, 12, {"FIELDPUT", "ERROR"}, 0, ""})");
  run("ERRORBLOCK(old)");
  EXPECT_EQ(run("{FIELDPUT(1, 9), LEN(names)}"), "{9, 0}");
}

}  // namespace
}  // namespace dv::test
