#include "core/file/open.h"

#include <gmock/gmock.h>

#include "core/file/attributes.h"
#include "core/file/names.h"
#include "core/file/transfer.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "platform/fault_injection.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using platform::Access;
using platform::FaultInjection;
using test::read_file;
using test::write_file;

class FileLayer : public testing::Test {
 protected:
  // Relative to the test's folder; "-" when nothing opens.
  std::string opened(std::string_view name, SearchOptions options = {}) const {
    const FoundFile found = open_fil_search(name, {}, options);
    return found ? found.path.substr(folder_.path().size() + 1) : "-";
  }

  test::TempFolder folder_;
  test::ErrorLog errors_;
};

TEST_F(FileLayer, FileAndTheSearchAgreeUnderDefaultAndPath) {
  for (const char* path : {"home/a", "one/a", "one/B", "two/b", "two/c", "two/sub/d", "here"}) write_file(path, "");
  settings.default_directory = "home/";
  settings.path = {"one/", "two/"};
  const std::pair<const char*, std::string> cases[] = {
      {"a", "home/a"}, {"b", "one/B"}, {"c", "two/c"}, {"sub/d", "-"}, {"here", "-"},
  };
  for (const auto& [name, path] : cases) {
    EXPECT_EQ(opened(name), path);
    EXPECT_EQ(vgs_findfile(name), path == "-" ? "" : path);
    EXPECT_EQ(call("file", name).is_true(), path != "-");
  }
  EXPECT_EQ(vgs_findfile("c*"), "two/c*");
  EXPECT_EQ(call("_getfilena", "c", 0).text(), folder_.path() + "/two/c");
}

TEST_F(FileLayer, TheSearchFallsBackToUntranslatedNames) {
  write_file("long file name.dbf", "");
  switches[Switch::shortname] = switches[Switch::upperfiles] = 1;
  EXPECT_EQ(opened("long file name.dbf"), "long file name.dbf");
  EXPECT_EQ(switches[Switch::shortname], 1);
}

TEST_F(FileLayer, TerminalFilesHaveDirectoriesOfTheirOwn) {
  for (const char* path : {"maps/vt100", "path/vt100", "installed/terminfo/ansi"}) write_file(path, "");
  platform::set_env("DVTERMINFO", "maps");
  settings.path = {"path/"};
  install_directory = "installed";
  EXPECT_EQ(opened("vt100"), "path/vt100");
  EXPECT_EQ(opened("vt100", {.terminal_file = true}), "maps/vt100");
  EXPECT_EQ(opened("ansi", {.terminal_file = true}), "installed/terminfo/ansi");
}

TEST_F(FileLayer, WritingNeverReachesAFileAlongThePath) {
  write_file("path/report", "precious");
  settings.default_directory = "missing/";
  settings.path = {"path/"};
  EXPECT_FALSE(fopen_fil("report", platform::StreamMode::replace).is_open());
  EXPECT_THAT(errors_.last().description, testing::EndsWith("file 'report'"));
  EXPECT_FALSE(open_fil_search("report", {.access = Access::write, .truncate = true}));
  EXPECT_EQ(fopen_fil("report", platform::StreamMode::read).read_line(), "precious");

  EXPECT_TRUE(erase_fil(folder_.path() + "\\path\\report"));
}

TEST_F(FileLayer, FailuresSayWhy) {
  EXPECT_EQ(opened("x\\y", {.report = true}), "-");
  EXPECT_THAT(
      errors_.last().description,
      testing::EndsWith("Open error for 'x/y';(requested 'x\\y');Path or file name not found;File not available"));
  write_file("d/f", "");
  EXPECT_FALSE(create_fil("d"));
  EXPECT_THAT(
      errors_.last().description,
      testing::EndsWith("Create error for 'd';(requested 'd');Is a directory;File available, attrib = read/write"));
  EXPECT_EQ(opened("d", {.report = true}), "-");
  EXPECT_THAT(errors_.last().description, testing::HasSubstr("(requested 'd');Is a directory;File available"));
}

TEST_F(FileLayer, ABusyFileIsRetriedButAFullDiskIsNot) {
  file_retry.first_wait_ms = 1;
  const platform::File file = *create_fil("f");
  {
    const FaultInjection busy({.effect = platform::FaultEffect::tear, .error = EAGAIN});
    EXPECT_TRUE(write_fil_retry_at(file, 0, "abcd", 4, FailureReport::io_error, "Test()").moved(4));
  }
  char buffer[8];
  EXPECT_EQ(read_fil_retry(file, buffer, sizeof buffer, FailureReport::io_error, "Test()").count, 4U);
  EXPECT_EQ(read_file("f"), "abcd");
  EXPECT_TRUE(errors_.entries.empty());

  const FaultInjection full({.error = ENOSPC});
  EXPECT_EQ(write_fil_retry(file, "ef", 2, FailureReport::io_error, "Test()").error, ENOSPC);
  EXPECT_THAT(errors_.last().description, testing::HasSubstr("2 bytes 4...5;errno=28, tried 0 times"));
}

TEST_F(FileLayer, FlushingAStreamWritesItsBuffer) {
  platform::Stream stream = fopen_fil("f", platform::StreamMode::replace);
  ASSERT_TRUE(stream.write("text"));
  EXPECT_TRUE(flush_by_file(stream.c_stream()));
  EXPECT_EQ(read_file("f"), "text");
}

TEST(FileModes, ConvertToAndFromLetters) {
  EXPECT_EQ(vgs_str2mode("RW-r-----"), 0640U);
  EXPECT_EQ(vgs_mode2dirstr(040751), "drwxr-x--x");
}

}  // namespace
}  // namespace dv
