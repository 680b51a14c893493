// The settings that read or write files.
#include <gmock/gmock.h>

#include <filesystem>

#include "builtins/settings/key_names.h"
#include "core/language/code_page.h"
#include "core/settings.h"
#include "support/files.h"
#include "support/restore.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::read_file;
using test::write_file;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SettingFiles : public ::testing::Test {
 protected:
  static void write(OutputFile& file, std::string_view text) { ASSERT_TRUE(file.stream.write(text)); }

  static void load_tables(std::string_view contents) {
    write_file("tables", contents);
    call("dv_set", "ansi2oem", "tables");
  }

  test::TempFolder folder_;
  test::ErrorLog errors_;
};

TEST_F(SettingFiles, TheNameAndTheAdditiveFlagChooseTheMode) {
  const struct {
    const char* name;
    bool additive;
    const char* result;
  } cases[] = {{"out", false, "new"},
               {"out", true, "old new"},
               {">> out", false, "old new"},
               {">out.txt", true, "new"},
               {"|tr a-z A-Z >out.txt", false, "NEW"}};
  for (const auto& c : cases) {
    write_file("out.txt", "old ");
    call("set", Set::altfile, c.name, c.additive);
    write(vgs_flagto.altfile, "new");
    call("set", Set::altfile, "");
    EXPECT_EQ(read_file("out.txt"), c.result) << c.name;
  }
}

TEST_F(SettingFiles, ReopeningKeepsWhatWasWritten) {
  const test::ScopedSet file(Set::extrafile, ">out");
  write(vgs_flagto.extrafile, "1");
  call("set", Set::extra, true, true);
  write(vgs_flagto.extrafile, "2");
  call("__pushflag", array_of(array_of(Set::extrafile, "other")));
  call("__popflags");
  write(vgs_flagto.extrafile, "3");
  EXPECT_TRUE(call("set", Set::extra, false).is_true());
  EXPECT_EQ(read_file("out.txt"), "123");
}

TEST_F(SettingFiles, LostOutputIsReported) {
  std::filesystem::create_symlink("/dev/full", "full.txt");
  call("set", Set::altfile, "full");
  write(vgs_flagto.altfile, "text");
  call("set", Set::altfile, "");
  EXPECT_THAT(errors_.take(), ElementsAre(102));
}

TEST_F(SettingFiles, ThePrinterNeedsAFile) {
  const Held name(call("dv_set", "printfilename", false));
  const ScopeExit put_back([&] {
    call("set", Set::print, false);
    call("set", Set::printfile, "");
    call("dv_set", "printfilename", name);
  });
  call("set", Set::print, true);
  EXPECT_THAT(errors_.take(), ElementsAre(101));
  EXPECT_FALSE(flags.print);
  call("set", Set::printfile, "out");
  call("set", Set::print, true);
  EXPECT_TRUE(flags.print);
}

TEST_F(SettingFiles, CodePageTablesAreReplaced) {
  load_tables(":pc8_to_iso\n:iso_to_pc8 rest\n 97-99: *-32 # capitals\n100:-999\n101:-33\n:pc8_draw_text\n179-180:0\n");
  EXPECT_EQ(call("ansi2oem", "abcdef\xE9").text(), "ABC?!f\xE9");
  EXPECT_EQ(code_pages.lowest_draw_code, 181);
  EXPECT_EQ(call("dv_set", "ansi2oem").text(), folder_.path() + "/tables");
}

TEST_F(SettingFiles, AFaultyCodePageFileChangesNothing) {
  const ScopedValue develop(report_threshold, RP_DEVELOP);
  const std::pair<const char*, const char*> cases[] = {{"1:2", "line# 1: no identifier"},
                                                       {":other", "line# 1: unknown identifier"},
                                                       {":pc8_to_iso\n", "':iso_to_pc8' not found"},
                                                       {":iso_to_pc8\n\n300:1", "value error at line# 3"},
                                                       {":iso_to_pc8\n9-8:1", "value error"},
                                                       {":iso_to_pc8\n1:*+0", "value error"},
                                                       {":iso_to_pc8\n250:*+9", "value error"},
                                                       {":iso_to_pc8\n:pc8_draw_text\n1:65", "value error"},
                                                       {":iso_to_pc8\n1:*x", "syntax error"},
                                                       {":iso_to_pc8\n1 2", "syntax error"}};
  for (const auto& [contents, warning] : cases) {
    load_tables(contents);
    EXPECT_THAT(errors_.entries.at(0).description, HasSubstr(warning));
    EXPECT_THAT(errors_.take(), ElementsAre(902));
    EXPECT_EQ(call("ansi2oem", "\xE9").text(), "\x82");
  }
}

TEST(CodePages, TheModeDecidesAboutLineCharacters) {
  for (const auto& [mode, expected] :
       {std::pair{kApproximate, "-\xE4"}, {kStrict, "?\xE4"}, {kStrictKeepLines, "\xC4\xE4"}}) {
    std::string text = "\xC4\x84";
    EXPECT_EQ(vgsCodePageConvert(text, kPc8ToIso, mode), mode < 0 ? 0 : 1);
    EXPECT_EQ(text, expected);
  }
}

TEST_F(SettingFiles, KeyNamesAreReplaced) {
  EXPECT_EQ(default_key_names().size(), 243);
  write_file("keys", "* 5 comment\n13\tBig key # the wide one\r\n7\n-1 Help");
  EXPECT_TRUE(call("inkey2read", "keys").is_true());
  EXPECT_FALSE(call("inkey2read", "missing").is_true());
  EXPECT_EQ(vgsInkeyName(13), "Big key");
  EXPECT_EQ(vgsInkeyName(-1), "Help");
  EXPECT_EQ(call("inkey2str", 5).text(), "\x05");

  write_file("keys", "# nothing\n");
  EXPECT_FALSE(call("inkey2read", "keys").is_true());
  EXPECT_EQ(vgsInkeyName(13), "Return");
}

}  // namespace
}  // namespace dv
