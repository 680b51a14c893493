// A basic-mode program ended by a signal closes its tables in order, whatever its EXIT procedures wait for.
#include "support/ways_out.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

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

// Every interactive built-in and class of basic mode in an EXIT procedure after each ending signal, while the program
// pauses: its wait answers at once, as it does once the keys have run out, and the end goes on to close the table in
// order.
TEST(BasicWaysOut, NoInteractiveWaitHoldsTheEndOfASignal) {
  for (const char* wait : waits_of(kBasicMode)) {
    for (const int signal : kEndingSignals) {
      SCOPED_TRACE(testing::Message() << wait << " after " << signal);
      const TempFolder folder;
      Child script =
          script_in(folder.path(), {kCreateTable, kAppendTenRecords, kWaitBlocks, exit_procedure_waiting_in(wait),
                                    R"(FCLOSE(FCREATE("ready")))", "SLEEP(600)"});
      ASSERT_TRUE(file_appears(folder.path() + "/ready"));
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

TEST(BasicWaysOut, OfTwoSignalsTheFirstNamesTheExitCode) {
  constexpr int kRuns = 20;
  for (const auto& [first, second] : kSignalsBackToBack) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(testing::Message() << first << " then " << second << ", run " << run);
      const TempFolder folder;
      Child script = script_in(folder.path(), {R"(FCLOSE(FCREATE("ready")))", "SLEEP(600)"});
      ASSERT_TRUE(file_appears(folder.path() + "/ready"));
      script.send_signal(first);
      script.send_signal(second);
      EXPECT_EQ(script.wait().exit_code, 128 + first);
    }
  }
}

}  // namespace
}  // namespace dv::test
