#include <gmock/gmock.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "core/date/date.h"
#include "core/settings.h"
#include "platform/fault_injection.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "support/fake_lp.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::file_names;
using test::read_file;
using test::write_file;
using testing::ElementsAre;

class FileSystem : public testing::Test {
 protected:
  // Each file holds its own name.
  static void create(std::initializer_list<const char*> names) {
    for (const char* name : names) write_file(name, name);
  }

  // The answer, FERROR() and DOSERROR().
  static std::string copy(const char* source, const char* target, bool append = false) {
    const int answer = call("__copyfile", source, target, append).integer();
    return format("%d %d %d", answer, call("ferror").integer(), call("doserror").integer());
  }

  static std::string listed(const char* pattern, const char* attributes = "") {
    std::string text;
    for (const Var entry : call("directory", pattern, attributes).elements()) {
      text += entry[1].string() + ":" + entry[5].string() + " ";
    }
    return text;
  }

  test::TempFolder folder_;
};

TEST_F(FileSystem, EraseMatchesWildcardsWithoutAShell) {
  create({"a.x", "b.x", "c.X", ".d.x", "e.x/inner", "f[1]", "f1"});
  EXPECT_EQ(call("ferase", "*.x; touch y").integer(), 0);
  EXPECT_EQ(call("ferase", "*.x").integer(), 0);
  EXPECT_EQ(call("ferase", "f[1]").integer(), 0);
  EXPECT_EQ(call("ferase", "missing").integer(), ENOENT);
  EXPECT_THAT(file_names(), ElementsAre(".d.x", "c.X", "e.x", "f1"));
}

TEST_F(FileSystem, RenameNeverLosesTheTarget) {
  create({"a", "b"});
  EXPECT_EQ(call("frename", "a", "b").integer(), -1);
  EXPECT_EQ(call("ferror").integer(), EEXIST);
  EXPECT_EQ(call("frename", "missing", "b", true).integer(), -1);
  EXPECT_EQ(read_file("b"), "b");
  EXPECT_EQ(call("frename", "a", "b", true).integer(), 0);
  EXPECT_EQ(read_file("b"), "a");
}

TEST_F(FileSystem, RenameByMask) {
  create({"d/a1.txt", "d/b22.txt"});
  EXPECT_EQ(call("frename", "d/*.txt", "one", true).integer(), -1);
  EXPECT_EQ(call("frename", "d/*.txt", "x?*.bak").integer(), 0);
  EXPECT_THAT(file_names("d"), ElementsAre("x1.bak", "x22.bak"));
}

TEST_F(FileSystem, RenameAcrossDevicesKeepsTheSourceWhateverFails) {
  if (platform::file_info("/dev/shm").value_or({}).id.device == platform::file_info(".")->id.device) {
    GTEST_SKIP() << "needs a second file system";
  }
  const std::string source = format("/dev/shm/dvtest-%d", platform::process_id());
  write_file(source, "new");
  for (int n = 1;; ++n) {
    write_file("target", "old");
    const platform::FaultInjection fault({.nth = n});
    const bool moved = call("frename", source, "target", true).integer() == 0;
    EXPECT_EQ(moved, !fault.struck());
    EXPECT_EQ(test::file_exists(source), !moved);
    EXPECT_THAT(read_file("target"), testing::AnyOf("new", moved ? "new" : "old"));
    EXPECT_THAT(file_names(), ElementsAre("target"));
    if (!fault.struck()) break;
  }
}

TEST_F(FileSystem, CopyRefusesToOverwriteItsSource) {
  create({"a"});
  for (const char* target : {"./a", "A"}) EXPECT_EQ(copy("a", target), "-1 35 17");
  EXPECT_EQ(copy("*", "a"), "-1 35 17");
  EXPECT_EQ(read_file("a"), "a");
}

TEST_F(FileSystem, CopyReportsHowItWent) {
  create({"a.x", "B.X", "d/old"});
  EXPECT_EQ(copy("missing", "t"), "-1 2 2");
  EXPECT_EQ(copy("a.x", "t*"), "-1 1 1");
  EXPECT_EQ(copy("a.x", "/dev/full"), "-1 28 5");
  EXPECT_EQ(copy("/proc/self/mem", "t"), "-1 5 5") << "a read error";
  EXPECT_EQ(copy("*.x", "t"), "0 0 0");
  EXPECT_EQ(copy("a.x", "t", true), "0 0 0");
  EXPECT_EQ(read_file("t"), "B.Xa.xa.x");
  EXPECT_EQ(copy("*.x", "d"), "0 0 0");
  EXPECT_THAT(file_names("d"), ElementsAre("B.X", "a.x", "old"));
}

TEST_F(FileSystem, CopyingToAPrinterPortPrints) {
  create({"a"});
  const test::FakeLp lp;
  EXPECT_EQ(copy("a", "PRN:"), "0 0 0");
  EXPECT_THAT(lp.jobs(), ElementsAre(test::FakeLp::Job{"[-o][raw]", "a"}));
  const test::FakeLp failing(1);
  EXPECT_EQ(copy("a", "lpt1"), "-1 5 5");
  EXPECT_THAT(file_names(), ElementsAre("a", "lp.d"));
}

TEST_F(FileSystem, OnlyCreatingFollowsSetDefault) {
  create({"f", "home/other"});
  settings.default_directory = "home/";
  call("fwrite", call("fcreate", "f"), "new");
  EXPECT_EQ(read_file("home/f"), "new");
  EXPECT_EQ(call("memoread", "f").text(), "f");
}

TEST_F(FileSystem, MemoReadGivesOnlyTheBytesItRead) {
  // A kernel attribute claims a whole page and holds a few bytes.
  const std::string attribute = "/sys/devices/system/cpu/online";
  std::error_code error;
  const auto claimed = std::filesystem::file_size(attribute, error);
  if (error || claimed == 0) GTEST_SKIP() << "needs " << attribute;
  const std::string contents = read_file(attribute);
  ASSERT_LT(contents.size(), claimed);
  EXPECT_EQ(call("memoread", attribute).string(), contents);
  EXPECT_EQ(call("ferror").integer(), 0);
}

TEST_F(FileSystem, DirectoryIgnoresCaseAndSorts) {
  create({"B.TXT", "a.txt", "c[1]", ".hidden", "sub/inner"});
  ASSERT_TRUE(platform::set_permissions("a.txt", 0444));
  EXPECT_EQ(listed(""), "a.txt:RA B.TXT:A c[1]:A ");
  EXPECT_EQ(listed("*.txt"), "a.txt:RA B.TXT:A ");
  EXPECT_EQ(listed("c[1]"), "c[1]:A ");
  EXPECT_EQ(listed(".h*", "h"), ".hidden:HA ");
  EXPECT_EQ(listed("SUB\\*.*", "D"), ".:D ..:D inner:A ");
  EXPECT_EQ(listed("*.none"), "");
  EXPECT_EQ(call("doserror").integer(), ENOENT);
}

TEST_F(FileSystem, DirectoryGivesSizeAndLocalTime) {
  create({"file"});
  platform::set_env("TZ", "TST-2");
  ::tzset();
  const utimbuf times{.actime = 60, .modtime = 86'400 + 3'725};
  ASSERT_EQ(::utime("file", &times), 0);
  const Value entry = call("directory")[1];
  EXPECT_EQ(entry[2].integer(), 4);
  EXPECT_EQ(vgsDate2Dtos(entry[3].day()), "19700102");
  EXPECT_EQ(entry[4].text(), "03:02:05");
  EXPECT_EQ(call("directory", "", "A")[1][4].text(), "02:01:00");
}

TEST_F(FileSystem, ProgramsAreFoundHereAndAlongThePath) {
  for (const char* name : {"one/tool.exe", "two/tool", "two/own", "own"}) test::write_script(name, "");
  create({"two/text"});
  platform::set_env("PATH", "none::one:two");
  const auto found = [](const char* name) { return call("findexefil", name).string(); };
  EXPECT_EQ(found("tool"), folder_.path() + "/one/tool.exe");
  EXPECT_EQ(found("own"), folder_.path() + "/own");
  EXPECT_EQ(found("one\\..\\two\\tool"), folder_.path() + "/two/tool");
  EXPECT_EQ(found("two/text"), "");
}

TEST_F(FileSystem, CurrentDirectory) {
  platform::set_env("D_DVDRIVE", "/srv/data");
  EXPECT_EQ(call("curdir").text(), folder_.path());
  EXPECT_EQ(call("curdir", "c").text(), folder_.path());
  EXPECT_EQ(call("curdir", "d:", true).text(), "SRV/DATA");
}

}  // namespace
}  // namespace dv
