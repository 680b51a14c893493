// A basic-mode program ended by a signal closes its tables in order, whatever its EXIT procedures wait for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "platform/clock.h"
#include "support/child.h"
#include "support/dbf_file.h"
#include "support/files.h"

namespace dv::test {
namespace {

// Runs basic_script with the expressions in the folder, with an input that never ends: a read waits until something
// else ends it.
Child script_in(const std::string& folder, const std::vector<std::string>& expressions) {
  std::vector<std::string> arguments{built_program("basic_script")};
  arguments.insert(arguments.end(), expressions.begin(), expressions.end());
  return Child([folder, arguments] {
    int ends[2];
    if (::chdir(folder.c_str()) != 0 || ::pipe(ends) != 0) return 126;
    ::dup2(ends[0], STDIN_FILENO);  // the program holds the other end itself
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return 127;
  });
}

bool appears(const std::string& path) {
  const int64_t deadline = platform::steady_ms() + kDefaultTimeoutMs;
  while (!file_exists(path)) {
    if (platform::steady_ms() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Every interactive built-in and class of basic mode in an EXIT procedure after each ending signal, while the program
// pauses: its wait answers at once, as it does once the keys have run out, and the end goes on to close the table in
// order. The blocks are made before: a block inside the EXIT procedure's would not be compiled.
TEST(BasicWaysOut, NoInteractiveWaitHoldsTheEndOfASignal) {
  const char* const kWaits[] = {
      R"(READMODAL({GETNEW(1, 1, get_x, "x")}))",
      R"(ACHOICE(1, 1, 3, 10, {"a", "b"}))",
      R"(ALERT("Good bye", {"Yes", "No"}))",
      R"(__WAIT("Press a key"))",
      R"(__ACCEPT("Name? "))",
      R"(LISTBOXHAN(_LISTBOXNE(1, 1, 5, 20):additem("a")))",
      R"(PUSHBUTTHA(_PUSHBUTTO(1, 1, "OK")))",
  };
  const std::string kBlocks = "@(x := SPACE(5), get_x := {|v| IIF(PCOUNT() == 0, x, x := v)})";
  for (const char* wait : kWaits) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(testing::Message() << wait << " after " << signal);
      const TempFolder folder;
      Child script = script_in(folder.path(), {kCreateTable, kAppendTenRecords, kBlocks,
                                               std::string(R"(@(at_exit := {|| FCLOSE(FCREATE("ending")), )") + wait +
                                                   R"(, FCLOSE(FCREATE("waited"))}, .T.))",
                                               R"(FCLOSE(FCREATE("ready")))", "SLEEP(600)"});
      ASSERT_TRUE(appears(folder.path() + "/ready"));
      script.send_signal(signal);
      EXPECT_EQ(script.wait().exit_code, 128 + signal);
      const std::optional<DbfFile> table = read_dbf(folder.path() + "/t.dbf");
      ASSERT_TRUE(table);
      EXPECT_EQ(table->problem, "");
      EXPECT_EQ(values_of(*table), ten_records());
      EXPECT_EQ(file_names(folder.path()), (std::vector<std::string>{"ending", "ready", "t.dbf", "waited"}));
    }
  }
}

// Two ending signals sent back to back, microseconds apart, often arrive together: the first names the exit code.
TEST(BasicWaysOut, OfTwoSignalsTheFirstNamesTheExitCode) {
  constexpr int kRuns = 20;
  const std::pair<int, int> kPairs[] = {{SIGHUP, SIGTERM}, {SIGQUIT, SIGTERM}};
  for (const auto& [first, second] : kPairs) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(testing::Message() << first << " then " << second << ", run " << run);
      const TempFolder folder;
      Child script = script_in(folder.path(), {R"(FCLOSE(FCREATE("ready")))", "SLEEP(600)"});
      ASSERT_TRUE(appears(folder.path() + "/ready"));
      script.send_signal(first);
      script.send_signal(second);
      EXPECT_EQ(script.wait().exit_code, 128 + first);
    }
  }
}

}  // namespace
}  // namespace dv::test
