#include <deque>

#include "core/global_settings.h"
#include "core/status.h"
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

std::deque<int> user_choices;
std::vector<std::string> questions;

Value choose(Method& m) {
  questions.push_back(m.args[1].string());
  const int choice = user_choices.at(0);
  user_choices.pop_front();
  return choice;
}

}  // namespace

DV_CLASS(ScriptedUser, _lockusernew) { c.parent("_bStdIO").method("alert", choose); }

namespace {

// The current area finds record 1 locked by another.
class AutoLock : public TableTest {
 protected:
  void SetUp() override {
    questions.clear();
    user_choices.clear();
    variable("_aglobsetting")[gset::auto_lock_wait] = 10;
    variable("_aglobsetting")[gset::lock_protocol_file] = "locks.log";
    make("t", R"({{"n","N",2,0}})", "{{1}, {2}}");
    ASSERT_TRUE(use("t", Use::shared) && ask("rlock") == ".T." && use("t", Use::shared));
  }

  Held user{call("_lockusernew")};
  ScopedValue<DVvar*> in_place_of_the_user{vgsRuntimeStatus._oStdIO, user};
};

TEST_F(AutoLock, TheUserIsAskedWhenTheTimeIsUp) {
  enum Choice { kEscape, kTryAgain, kBreak, kIgnore };
  user_choices = {kTryAgain, kEscape, kBreak, kIgnore};
  EXPECT_EQ(run("AUTORLOCK(NIL, 0.02)"), ".F.");
  EXPECT_EQ(questions.size(), 4U);
  EXPECT_EQ(questions[0], "Cannot perform autoRLOCK() for;" + state().acFileName);

  user_choices = {kBreak};
  const auto broken = begin_sequence([] { call("autoflock", driver(), 0.02); });
  EXPECT_EQ(show(broken.value_or(Value())), R"("Auto file lock")");

  const std::string protocol = read_file("locks.log");
  for (const char* line : {"autoRlock()", "# Auto record lock TIMEOUT, user choice = TRY AGAIN", "choice = IGNORE",
                           "! Auto record lock NOT successful", "# Auto file lock TIMEOUT, user choice = BREAK"}) {
    EXPECT_THAT(protocol, HasSubstr(line));
  }
  EXPECT_EQ(run("{SET(17), SET(23), SET(24)}"), R"({.T., .F., ""})");
}

// The automatic locks' own procedures have no lines, so the program's callers come first.
TEST_F(AutoLock, TheProtocolNamesTheProgramsCallers) {
  const Frame outer("shop", "main", 3, {}), middle("orders", "book", 27, {}), inner("orders", "reserve", 40, {});
  user_choices = {3};  // ignore
  run("AUTORLOCK(NIL, 0.02)");
  EXPECT_THAT(read_file("locks.log"), HasSubstr("autoRlock()  src: RESERVE/40<-BOOK/27<-MAIN/3\r\n"));
}

// Takes the lock 120 calls deep; each call is LEVEL, with its depth as its line.
void lock_from(int depth) {
  const Frame frame("shop", "level", depth, {});
  if (depth < 120) return lock_from(depth + 1);
  user_choices = {3};  // ignore
  exp_eval("AUTORLOCK(NIL, 0.02)");
}

TEST_F(AutoLock, TheProtocolNamesNinetyNineCallersInFull) {
  lock_from(1);
  const std::string protocol = read_file("locks.log");
  const size_t start = protocol.find("autoRlock()");
  ASSERT_NE(start, std::string::npos);
  const std::string line = protocol.substr(start, protocol.find("\r\n", start) - start);
  std::string callers;
  for (int depth = 120; depth > 21; --depth) callers += "LEVEL/" + std::to_string(depth) + (depth > 22 ? "<-" : "");
  EXPECT_THAT(line, EndsWith("autoRlock()  src: " + callers));
}

TEST_F(AutoLock, AReopenThatTheOthersDoNotAllowEndsClosedWhenTheUserGivesUp) {
  enum Choice { kTryAgain = 1, kAbort };
  user_choices = {kTryAgain, kAbort};
  run("ERRORBLOCK({|| NIL})");
  EXPECT_EQ(run("{DBAUTOREOPEN(.T., 1), USED(), SELECT()}"), "{.F., .F., 2}");
  EXPECT_EQ(questions, std::vector<std::string>(2, "Could not re-open database;" + folder.path() + "/t.dbf"));
  EXPECT_THAT(read_file("locks.log"),
              HasSubstr("# DbAutoReopen() " + folder.path() + "/t.dbf in EXCL mode - TIMEOUT, user choice = ABORT"));
}

}  // namespace
}  // namespace dv::test
