#include <gmock/gmock.h>

#include <list>

#include "core/trace/dump.h"
#include "core/value/block.h"
#include "platform/system.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::show;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::MatchesRegex;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// B at line 12, called through a hidden frame from A at line 30.
class CallStack : public ::testing::Test {
 protected:
  ScopedValue<bool> ready_{vgs_procstack_ready, true};
  Frame outer_{"first_module", "a", 30, {}};
  Frame hidden_{"durvanta", "hidden", kNoLine, {}};
  Frame inner_{"m", "b", 12, {}};
};

TEST_F(CallStack, LevelsSkipHiddenFrames) {
  EXPECT_EQ(show(array_of(call("procname"), call("procname", 1), call("procline", 1), call("procfile", 1, true))),
            R"({"B", "A", 30, "FIRST_MODU"})");
  EXPECT_EQ(show(array_of(call("procfile", 2), call("procfile", 3), call("procline", 3), call("procfile", -1))),
            R"({"MAIN", "", 0, "MAIN"})");
}

TEST_F(CallStack, ShowsAsText) {
  EXPECT_STREQ(vgsCallstack(), "Callstack:{B/12<-A/30}");
  EXPECT_EQ(call("procstack", 1).text(), "A/30");
  EXPECT_EQ(call("procstack2", 0, 2, true).text(), "A/30->B/12");
  EXPECT_THAT(call("procstackt", 0, 1).string(), MatchesRegex("[0-9:]{8}\\.[0-9]{3} B/12"));
  const Frame wrapper("m", "procstackx", 1, {});
  EXPECT_EQ(call("procstack2").text(), "B/12<-A/30");
  vgs_procstack_ready = false;
  EXPECT_STREQ(vgsCallstack(), "Callstack:{(no procstack)}");
}

TEST_F(CallStack, PcallsPrintsTheCallers) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(show(call("pcalls")), "1");
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), EndsWith("\nfirst_modu    30: A()"));
}

TEST_F(CallStack, TextIsBounded) {
  const std::string long_name(300, 'x');
  std::list<Frame> frames;
  for (int i = 0; i < 60; ++i) frames.emplace_back("m", long_name.c_str(), INT32_MAX, Args());
  EXPECT_THAT(vgsProcStackText(), EndsWith("X/2147483647..."));
  for (int i = 0; i < 50; ++i) frames.emplace_back("m", "p", 1, Args());
  EXPECT_EQ(std::string_view(vgsProcStackText()).size(), 50 * 5 - 2);
  while (!frames.empty()) frames.pop_back();
}

TEST_F(CallStack, SelfIsNoParameter) {
  Passed passed("self", 10, 20);
  Frame method("m", "c:f_me", 1, passed);
  method.record().inh_level = 0;
  EXPECT_EQ(show(array_of(call("pcount"), call("param", 0), call("_param", 1), call("param", 3))), "{2, NIL, 10, NIL}");
}

TEST_F(CallStack, RegisteredVariablesAreFoundByName) {
  DVvar* count = inner_.local(1);
  const NamedVariable locals[] = {{"Lcount", &count}, {}};
  inner_.record().locals = locals;
  call("_procvar", "COUNT", "l", 0, 5);
  EXPECT_EQ(show(count), "5");
  EXPECT_TRUE(call("_procvar", "count", "P").is_error());
  EXPECT_TRUE(call("_procvar", "count", "L", 1).is_error());
}

TEST_F(CallStack, TracedBuiltInsNest) {
  CaptureStderr();
  {
    const ScopedValue mask(DvDebugMask, 0x50000000);
    const TracedCall outer("f");
    const TracedCall inner("g");
  }
  EXPECT_THAT(GetCapturedStderr(),
              MatchesRegex(R"(\++\* f\(\)\+ [0-9:.]+.\++\*\* g\(\)\+ [0-9:.]+.-+\*\* g\(\)- [0-9:.]+.-+\* f\(\)- .*)"));
}

// A block's frame is opened and closed in place for every evaluation; the trace of calls and returns, and the block
// itself, still see it, also when its result is a constant that takes no temporary.
TEST_F(CallStack, ABlocksFrameShowsInTheTraceAndToTheBlock) {
  const Held seen;
  const Value block = make_block(
      {.module_name = "m", .name = "cond", .line = 40},
      [](Block& b) -> Value {
        b.captured(0) = array_of(call("procname"), call("procline"), call("procname", 1));
        return vgs_true;
      },
      seen);
  CaptureStderr();
  {
    const ScopedValue mask(DvDebugMask, 0x50000000);
    EXPECT_TRUE(vgsBlockEvalTrue(block));
  }
  EXPECT_THAT(GetCapturedStderr(),
              MatchesRegex(R"(\+{3} cond\(0\) m\.prg/40 [0-9:.]+.-{3} cond\(\)  m\.prg/40 [0-9:.]+.)"));
  EXPECT_EQ(show(seen), R"({"COND", 40, "B"})");
  EXPECT_EQ(current_frame, &inner_.record());
}

TEST_F(CallStack, ProfileLinesNameCallerAndProcedure) {
  const test::TempFolder folder;
  vgs_proflog("step");
  EXPECT_THAT(test::read_file(format("%d.proflog", platform::process_id())), EndsWith(" (A/30 -> B/12): step\n"));
}

TEST_F(CallStack, DumpsShowTemporariesAndValues) {
  CaptureStderr();
  call("_printvar", array_of(1, "second"), "list", Value(), 2);
  call("_printallv");
  const std::string dump = GetCapturedStderr();
  EXPECT_THAT(dump, ContainsRegex("\\*\\* Var 'list' .*second.* Callstack:\\{B/12<-A/30\\} C-callstack: -n/a-"));
  EXPECT_THAT(dump, ContainsRegex("Temp vars .*00: var=0x00.*Free variable pool"));
}

TEST(HexDump, StopsAtTheLastByte) {
  CaptureStderr();
  EXPECT_TRUE(TST_DUMP("0123456789abcdefgh\tij", 19));
  EXPECT_THAT(GetCapturedStderr(), MatchesRegex(".*:  30 31 32 33  34 .*  0123456789abcdef\n.*:  67 68 09 +gh\\.\n"));
}

TEST(ReadVar, KeepsTheNameInCapitals) {
  call("readvar", "abc");
  EXPECT_EQ(call("readvar").text(), "ABC");
  EXPECT_EQ(call("readvar", std::string(200, 'a')).text().size(), 120);
}

}  // namespace
}  // namespace dv
