#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/runtime.h"
#include "gui/layer/flat/application.h"
#include "support/child.h"
#include "support/files.h"

namespace dv {
namespace {

TEST(GuiStart, WithoutADisplayTheProgramSaysWhyAndFails) {
  const test::Outcome outcome = test::run_program(
      test::built_program("gui_script"), {"1"},
      {.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, .timeout_ms = 20'000});
  EXPECT_FALSE(outcome.timed_out);
  EXPECT_NE(outcome.exit_code, 0);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_NE((outcome.out + outcome.err).find("cannot start GUI mode: no display"), std::string::npos)
      << outcome.out << outcome.err;
}

TEST(GuiStart, ADisplayThatCannotBeOpenedIsNamed) {
  const test::Outcome outcome = test::run_program(
      test::built_program("gui_script"), {"1"},
      {.environment = {{"DISPLAY", ":97531"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, .timeout_ms = 20'000});
  EXPECT_NE(outcome.exit_code, 0);
  EXPECT_NE((outcome.out + outcome.err).find("cannot open the display \":97531\""), std::string::npos)
      << outcome.out << outcome.err;
}

// The key file is read with the main window, before anything can show a warning: a bad line is told on standard
// error, the built-in keys serve, and the program goes on.
TEST(GuiStart, ABadLineInTheKeyFileLeavesTheBuiltInKeys) {
  const test::TempFolder scratch;
  const std::string keys = scratch.path() + "/keys";
  test::write_file(keys, "# key file\n65, 128, 97\n");
  const test::Outcome outcome =
      test::run_program(test::built_program("gui_script"), {"1 + 1", "__QUIT()"},
                        {.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"DVGUIKEYS", keys}}, .timeout_ms = 20'000});
  EXPECT_FALSE(outcome.timed_out);
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("line 2:\nonly 3 fields"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("No StdIo object"), std::string::npos) << outcome.err;
}

// "-TESTIO" is a word of its own; a longer word that begins with it is an argument of the program.
TEST(GuiStart, OnlyTheWholeWordAsksForTheNoteOfTheIoMode) {
  const struct {
    const char* argument;
    bool noted;
  } cases[] = {{"-testio", true}, {"-TESTIOX", false}};
  for (const auto& [argument, noted] : cases) {
    const test::Outcome outcome =
        test::run_program(test::built_program("gui_script"), {argument, "__QUIT()"},
                          {.environment = {{"QT_QPA_PLATFORM", "offscreen"}}, .timeout_ms = 20'000});
    EXPECT_FALSE(outcome.timed_out) << argument;
    EXPECT_EQ(outcome.err.find("Note: i/o mode used = G") != std::string::npos, noted) << argument << outcome.err;
  }
}

// The toolkit takes the whole locale from the environment when it starts; numbers must stay as the C library writes
// them, since STR() and the stored numbers of tables go through it. The GUI program runs in a folder of its own,
// where it writes its results; a key typed ahead ends its wait afterwards.
TEST(GuiStart, NumbersKeepTheirPointUnderALocaleOfDecimalCommas) {
  const test::TempFolder scratch;
  const std::string folder = scratch.path();
  const std::string built = folder + "/de_DE.UTF-8";
  const std::string command = "localedef -i de_DE -f UTF-8 " + built + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(built)) GTEST_SKIP() << "no localedef";
  const std::string run = "cd \"$1\" && exec \"$2\" 'STR(1.5)' 'VAL(\"2.25\") * 2' '__KEYBOARD(CHR(27))'";
  const test::Outcome outcome = test::run_program(
      "/bin/sh", {"-c", run, "sh", folder, test::built_program("gui_script")},
      {.environment = {{"LOCPATH", folder}, {"LC_ALL", "de_DE.UTF-8"}, {"QT_QPA_PLATFORM", "offscreen"}},
       .timeout_ms = 20'000});
  EXPECT_FALSE(outcome.timed_out);
  ASSERT_TRUE(std::filesystem::exists(folder + "/results")) << outcome.out << outcome.err;
  EXPECT_EQ(test::read_file(folder + "/results"), "\"       1.5\"\n4.5\n.T.\n");
}

}  // namespace
}  // namespace dv
