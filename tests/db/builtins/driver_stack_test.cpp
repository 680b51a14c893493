// Program code that runs inside the work of a table, as an error block that FIELDPUT or a field read raises, the
// function of an index key that storing a record evaluates or a block of the task protocol, has the stack that the
// driver's frames leave it. How deeply a program can recurse through such code before evaluations are refused with
// error 314 depends on those frames, so they must not grow. Each budget is what the frames took when these paths were
// first measured, rounded up to 64 bytes.
#include <algorithm>
#include <filesystem>

#include "core/memory/sanitizer.h"
#include "core/trace/trace.h"
#include "db/builtins/support/command_test.h"
#include "support/general_way.h"

namespace dv::test {
namespace {

const char* reached = nullptr;

DV_BUILTIN(t_stackmark) {
  reached = static_cast<const char*>(__builtin_frame_address(0));
  return {};
}

// Notes the deepest place that it has run from since `reached` was cleared.
DV_BUILTIN(t_deepmark) {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  reached = reached ? std::min(reached, here) : here;
  return {};
}

DV_BUILTIN(t_raises) { return vgs_rte(Err::type_mismatch, "for a test"); }

// The key of the test's index; it notes where it runs for a record whose number is above 5.
DV_PURE_BUILTIN(t_keymark) {
  if (args[0].number() > 5) reached = static_cast<const char*>(__builtin_frame_address(0));
  return Value("k");
}

class DriverStack : public CommandTest {
 protected:
  void SetUp() override {
    if (kUnderAddressSanitizer) GTEST_SKIP() << "frames have their size in an optimised build alone";
    create("t", "{{'c', 'C', 10, 0}, {'n', 'N', 8, 2}}");
  }

  // How much deeper the marking code runs from inside `expression` than from inside `baseline`, a call of a test
  // built-in with as many arguments.
  static ptrdiff_t stack_below(const char* baseline, const char* expression) {
    reached = nullptr;
    exp_eval(baseline);
    const char* from_baseline = reached;
    reached = nullptr;
    exp_eval(expression);
    return from_baseline && reached ? from_baseline - reached : -1;
  }
};

TEST_F(DriverStack, AnErrorBlockThatFieldputRaisesRunsWithinItsBudget) {
  constexpr ptrdiff_t kBudget = 2048;
  run("DBAPPEND(), ERRORBLOCK({|e| T_STACKMARK()})");
  for (const char* failing : {"FIELDPUT(1, 5)", "FIELDPUT(2, 'x')", "FIELDPUT(1, REPLICATE('x', 20))"}) {
    const ptrdiff_t below = stack_below("T_RAISES(1, 5)", failing);
    EXPECT_GT(below, 0) << failing;
    EXPECT_LE(below, kBudget) << failing;
  }
}

TEST_F(DriverStack, AnIndexKeyRunsWithinItsBudgetWhenARecordIsStored) {
  constexpr ptrdiff_t kBudget = 2624;
  ASSERT_EQ(run("DBAPPEND(), DBCREATEINDEX('k', 'c + T_KEYMARK(n)'), DBAPPEND(), FIELDPUT(2, 1), INDEXORD()"), "1");
  const ptrdiff_t below = stack_below("T_KEYMARK(9)", "(FIELDPUT(2, 9), DBAPPEND())");
  EXPECT_GT(below, 0);
  EXPECT_LE(below, kBudget);
}

// Clang lays the direct read within a walk out in 16 bytes more than its budget, measured in GCC's build, allows.
#if defined(__clang__)
constexpr bool kClangBuild = true;
#else
constexpr bool kClangBuild = false;
#endif

// A field read by name that cannot read its record, in a table cut short within its first record: as a task of its
// own, and as the condition of a walk, each the direct way and the general way, by the message.
TEST_F(DriverStack, AnErrorBlockThatAFieldReadRaisesRunsWithinItsBudget) {
  struct Case {
    const char* baseline;
    const char* reading;
    ptrdiff_t direct_budget, traced_budget;
  };
  const Case cases[] = {
      {"(DBGOTO(1), T_RAISES())", "(DBGOTO(1), walked)", 256, 640},
      {"DBEVAL({|| 0}, {|| T_RAISES()})", "DBEVAL({|| 0}, {|| walked})", kClangBuild ? 192 : 128, 640},
  };
  const auto check = [&](const char* how, ptrdiff_t Case::*budget) {
    for (const Case& c : cases) {
      run("DBCLOSEALL(), DBCREATE('cut', {{'walked', 'N', 4, 1}}), DBUSEAREA(.T., , 'cut'), DBAPPEND(), DBAPPEND(),"
          " DBCLOSEAREA(), DBUSEAREA(.T., , 'cut')");
      std::filesystem::resize_file("cut.dbf", 67);  // the header and part of the first record
      run("ERRORBLOCK({|e| T_DEEPMARK()})");
      const ptrdiff_t below = stack_below(c.baseline, c.reading);
      EXPECT_GT(below, 0) << how << c.reading;
      EXPECT_LE(below, c.*budget) << how << c.reading;
      (void)errors.take();
    }
  };
  check("direct: ", &Case::direct_budget);
  const GeneralWay traced;
  check("traced: ", &Case::traced_budget);
}

// BLOCKSTART and BLOCKDONE run with the stack that the task of FIELDPUT or DBAPPEND leaves them.
TEST_F(DriverStack, TheBlocksOfATaskRunWithinTheirBudgets) {
  struct Case {
    const char* block;
    const char* baseline;
    const char* expression;
    ptrdiff_t budget;
  };
  const Case cases[] = {
      {"blockstart", "T_STACKMARK(1, 5)", "FIELDPUT(2, 5)", 1152},
      {"blockdone", "T_STACKMARK(1, 5)", "FIELDPUT(2, 5)", 1280},
      {"blockstart", "T_STACKMARK()", "DBAPPEND()", 1216},
      {"blockdone", "T_STACKMARK()", "DBAPPEND()", 1344},
  };
  run("DBAPPEND()");
  for (const Case& c : cases) {
    run(std::string("DBOBJECT():") + c.block + "({|| T_STACKMARK()})");
    const ptrdiff_t below = stack_below(c.baseline, c.expression);
    run(std::string("DBOBJECT():") + c.block + "(NIL)");
    EXPECT_GT(below, 0) << c.block << " " << c.expression;
    EXPECT_LE(below, c.budget) << c.block << " " << c.expression;
  }
}

}  // namespace
}  // namespace dv::test
