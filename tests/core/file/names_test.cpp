#include "core/file/names.h"

#include <gtest/gtest.h>

#include "core/runtime.h"
#include "core/settings.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "support/files.h"

namespace dv {
namespace {

TEST(FileNames, DrivesAreMappedOrDropped) {
  platform::set_env("D_DVDRIVE", "\\srv\\data");
  platform::set_env("E_DVDRIVE", "");
  const std::pair<const char*, const char*> cases[] = {
      {"d:x.dbf", "/srv/data/x.dbf"}, {" D:\\x.dbf ", "/srv/data/x.dbf"}, {"d:", "/srv/data"},
      {"e:x.dbf", "x.dbf"},           {"c:\\a\\b.txt", "/a/b.txt"},       {"1:x", "1:x"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(vgs_fnm2ux(name), path);

  platform::set_env("F_DVDRIVE", std::string(kMaxPath, 'x'));
  const QuietErrors errors;
  EXPECT_EQ(vgs_fnm2ux("f:a"), "f:a");
  EXPECT_EQ(errors.last(), Err::warning);
}

TEST(FileNames, CaseAndShortNameSwitches) {
  const ScopedValue restore(switches, switches);
  switches[Switch::shortname] = 1;
  EXPECT_EQ(vgs_fnm2ux("c:\\my data\\longfilename.html"), "/mydata/longfile.htm");
  EXPECT_EQ(vgs_fnm2ux("x.1234"), "x.1234");
  switches[Switch::pathupper] = switches[Switch::lowerfiles] = 1;
  EXPECT_EQ(vgs_fnm2ux("data\\Sub\\File.DBF"), "DATA/SUB/file.dbf");
}

TEST(FileNames, TenExtensionsCanBeMapped) {
  EXPECT_EQ(vgsMapExtension("htm"), "htm.");
  EXPECT_EQ(vgsMapExtension(" HTM", "Txt "), "htm.Txt");
  EXPECT_EQ(vgs_fnm2ux("page.HTM"), "page.Txt");
  EXPECT_EQ(vgs_fnm2ux("dir.htm/x"), "dir.htm/x");
  EXPECT_EQ(vgs_fnm2ux("page."), "page.");
  for (int i = 2; i <= 10; ++i) EXPECT_NE(vgsMapExtension(std::to_string(i), "x"), "");
  EXPECT_EQ(vgsMapExtension("more", "x"), "");
}

TEST(FileNames, PathnameExpandsKnownMacrosAndPrefixesBareNames) {
  const ScopedValue directory(settings.default_directory, "/work/");
  declare_public("stem") = "jan";
  EXPECT_EQ(vgs_pathname("&stem..dbf"), "/work/jan.dbf");
  EXPECT_EQ(vgs_pathname("R&D.txt"), "/work/R&D.txt");
  EXPECT_EQ(vgs_pathname("sub\\x.dbf"), "sub/x.dbf");
  EXPECT_EQ(vgs_pathname("dir", "x"), "dir/x");
}

TEST(FileNames, PartsOfNames) {
  const test::TempFolder folder;
  EXPECT_EQ(vgs_abspath("\\\\a\\\\b\\..\\c\\.\\x.dbf"), "/a/c/x.dbf");
  EXPECT_EQ(vgs_abspath("/../x"), "/x");
  EXPECT_EQ(vgs_abspath("./x"), folder.path() + "/x");
  EXPECT_EQ(vgs_defext("  my file  ", ".prn"), "my file.prn");
  EXPECT_EQ(vgs_defext("x.y\\z", ".prn"), "x.y\\z.prn");
  EXPECT_EQ(vgs_defext("z.", ".prn"), "z.");
  EXPECT_EQ(vgs_basename("c:\\dir\\file.dbf", 10), "FILE");
  EXPECT_EQ(vgs_basename("dir/abcdefghijk", 4), "");
}

TEST(FileNames, TemporaryNamesSkipExistingFiles) {
  const test::TempFolder folder;
  // The numbers go on from where the process's last temporary name left them.
  const std::string stem = folder.path() + "/ab";
  const std::string probe = vgs_tempnam("", "ab", "txt");
  ASSERT_TRUE(probe.starts_with(stem));
  const int last = std::stoi(probe.substr(stem.size()));
  for (int taken : {last + 1, last + 2}) test::write_file(format("ab%d.txt", taken), "");
  EXPECT_EQ(vgs_tempnam("", "ab", "txt"), format("%s%d.txt", stem.c_str(), last + 3));
  platform::set_env("TEMP", "/scratch");
  EXPECT_EQ(vgs_tempnam("/tmp"), format("/scratch/_%d_%d", platform::process_id(), last + 4));
}

}  // namespace
}  // namespace dv
