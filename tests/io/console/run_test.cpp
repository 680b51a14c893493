#include "io/console/run.h"

#include <gmock/gmock.h>

#include "core/global_setting_ids.h"
#include "core/status.h"
#include "platform/clock.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::ElementsAre;

class Run : public testing::Test {
 protected:
  // Some tests change global settings, which would outlive them.
  ~Run() override {
    const Value settings = variable("_aGlobSetting");
    for (int id = 1; id <= settings_before_.size(); ++id) settings[id] = settings_before_[id];
  }

  // DOSERROR(), which is 0 exactly when RUN answers .T.
  static int run(const std::string& command) {
    const bool succeeded = call("__run", command).is_true();
    EXPECT_EQ(succeeded, vgsRuntimeStatus.os_error == 0) << command;
    return vgsRuntimeStatus.os_error;
  }

  TempFolder folder_;
  const Held settings_before_{call("aclone", variable("_aGlobSetting"))};
};

TEST_F(Run, DelRemovesMatchingFilesInAnyCaseButNoFolder) {
  for (const char* name : {"p1.htm", "P2.HTM", "q.htm", "p3.htm/inner", "p4.html"}) write_file(name, "");
  EXPECT_EQ(run("del p*.htm"), 0);
  EXPECT_THAT(file_names(), ElementsAre("p3.htm", "p4.html", "q.htm"));
  EXPECT_EQ(run("del p*.htm"), 0);
  EXPECT_EQ(run("del p3.htm"), 0);
  EXPECT_EQ(run(R"( Erase /q p3.htm\INN?R Q.htm > nul)"), 0);
  EXPECT_THAT(file_names(), ElementsAre("p3.htm", "p4.html"));
  EXPECT_TRUE(file_names("p3.htm").empty());
}

TEST_F(Run, DelTakesNoMoreThanItWasAskedFor) {
  for (const char* name : {"a", "A", "[a]1", "a1", "log"}) write_file(name, "");
  for (const char* command : {"del a > log", "del a | log", "del /p a", "del"}) EXPECT_EQ(run(command), 1) << command;
  EXPECT_EQ(run("del a [a]?"), 0);
  EXPECT_THAT(file_names(), ElementsAre("A", "a1", "log"));
  EXPECT_EQ(run("del /proc/self/status"), 1);
}

TEST_F(Run, CopyJoinsFilesOrFillsAFolder) {
  write_file("a.txt", "1");
  write_file("b.TXT", "2");
  write_file("sub/keep", "");
  EXPECT_EQ(run(R"(COPY /Y "*.txt" "all of them" >NUL 2>&1)"), 0);
  EXPECT_EQ(read_file("all of them"), "12");
  EXPECT_EQ(run("copy *.txt sub"), 0);
  EXPECT_THAT(file_names("sub"), ElementsAre("a.txt", "b.TXT", "keep"));
  for (const char* command : {"copy a.txt", "copy *.txt a.txt", "copy absent a.txt"}) EXPECT_EQ(run(command), 1);
  EXPECT_EQ(read_file("a.txt"), "1");
}

TEST_F(Run, AProgramIsFoundWithoutItsExeAndReportsItsExitCode) {
  EXPECT_EQ(locate_program("pelmora.exe"), std::nullopt);
  EXPECT_EQ(run("pelmora.exe"), ENOENT);
  EXPECT_NE(run(" &"), 0);
  write_script("pelmora", "exit 3");
  EXPECT_EQ(run("pelmora.exe"), 3);
  write_script("pelmora.exe", "exit 4");
  EXPECT_EQ(locate_program("pelmora.exe"), "./pelmora.exe");

  EXPECT_EQ(vgs_lastRte, Err::none);
  variable("_aGlobSetting")[gset::run_raises_error] = true;
  EXPECT_EQ(run("pelmora.exe"), 4);
  EXPECT_EQ(vgs_lastRte, Err::command_not_found);
}

TEST_F(Run, OnlyTheShellsOwnCommandsMeetAShell) {
  write_script("my prog", R"(printf '[%s]' "$@" > out)");
  EXPECT_EQ(run(R"("my prog" "a b"  $HOME;x "")"), 0);
  EXPECT_EQ(read_file("out"), "[a b][$HOME;x][]");
  EXPECT_EQ(run("echo $((1 + 1)) > out"), 0);
  EXPECT_EQ(read_file("out"), "2\n");
  EXPECT_EQ(run("exit 7"), 7);
  variable("_aGlobSetting")[gset::run_shell_prefix] = false;
  EXPECT_EQ(run("exit 7"), ENOENT);
}

TEST_F(Run, AProgramGetsEveryWord) {
  write_script("count", R"(echo "$# $1 ${600}" > out)");
  std::string command = "count";
  for (int n = 1; n <= 600; ++n) command += " " + std::to_string(n);
  EXPECT_EQ(run(command), 0);
  EXPECT_EQ(read_file("out"), "600 1 600\n");
}

TEST_F(Run, AClosingAmpersandStartsWithoutWaiting) {
  write_script("slow", "while [ -e hold ]; do sleep 0.01; done; touch done; exit 9");
  write_file("hold", "");
  EXPECT_EQ(run("slow & "), 0);
  EXPECT_EQ(run("del hold"), 0);
  while (!file_exists("done")) platform::sleep_ms(5);
}

}  // namespace
}  // namespace dv::test
