#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "core/eval/evaluator.h"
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
// them, since STR() and the stored numbers of tables go through it.
TEST(GuiStart, NumbersKeepTheirPointUnderALocaleOfDecimalCommas) {
  const test::TempFolder scratch;
  const std::string folder = scratch.path();
  const std::string built = folder + "/de_DE.UTF-8";
  const std::string command = "localedef -i de_DE -f UTF-8 " + built + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(built)) GTEST_SKIP() << "no localedef";
  const test::Outcome outcome =
      test::run_program("/proc/self/exe", {"--gtest_filter=GuiLocaleChild.*", "--gtest_also_run_disabled_tests"},
                        {.environment = {{"LOCPATH", folder}, {"LC_ALL", "de_DE.UTF-8"}, {"DV_LOCALE_CHILD", "1"}}});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("[  PASSED  ] 1 test"), std::string::npos) << outcome.out;
}

TEST(GuiLocaleChild, DISABLED_StrKeepsItsDecimalPoint) {
  if (!std::getenv("DV_LOCALE_CHILD")) GTEST_SKIP();
  ASSERT_STREQ(std::setlocale(LC_MONETARY, nullptr), "de_DE.UTF-8");  // the toolkit did take the locale
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(Value(exp_eval("STR(1.5)")).string(), "       1.5");
  EXPECT_EQ(Value(exp_eval("VAL('2.25') * 2")).number(), 4.5);
}

}  // namespace
}  // namespace dv
