// The standard i/o object of GUI mode as a program sees it: a GUI program, offscreen, runs the expressions and writes
// what they answered.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/files.h"

namespace dv {
namespace {

struct Step {
  const char* expression;
  const char* answer;  // "-" for any
};

// Runs the steps in one program, and checks each answer; the last expression ends the program's wait for a key.
void run_steps(const std::vector<Step>& steps) {
  const test::TempFolder scratch;
  std::vector<std::string> arguments = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", scratch.path(),
                                        test::built_program("gui_script")};
  for (const Step& step : steps) arguments.push_back(step.expression);
  arguments.push_back("__KEYBOARD(CHR(27))");
  const test::Outcome outcome = test::run_program(
      "/bin/sh", arguments, {.environment = {{"QT_QPA_PLATFORM", "offscreen"}}, .timeout_ms = 30'000});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  std::vector<std::string> lines;
  std::istringstream results(test::read_file(scratch.path() + "/results"));
  for (std::string line; std::getline(results, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), steps.size() + 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    if (std::string(steps[i].answer) != "-") {
      EXPECT_EQ(lines[i], steps[i].answer) << steps[i].expression;
    }
  }
}

TEST(GuiStdIo, CellsAreTheApplicationsAndAnAssignedSizeHoldsForTheWholeProgram) {
  run_steps({{"io:colsize = APPOBJECT():colsize .AND. io:colsize > 1", ".T."},
             {"io:rowsize = APPOBJECT():rowsize .AND. io:rowsize > 1", ".T."},
             {"io:colsize := 11", "11"},
             {"{io:colsize, APPOBJECT():colsize, APPOBJECT():col2pixel(2)}", "{11, 11, 22}"},
             {"r := io:rowsize", "-"},
             {"io:rowsize := 0", "-"},
             {"io:rowsize = r", ".T."}});
}

TEST(GuiStdIo, TheCursorAndTheLastRowAndColumnAnswerInCellsOrPixels) {
  run_steps({{"h := io:rowsize", "-"},
             {"w := io:colsize", "-"},
             {"{MAXROW(), MAXCOL()}", "{24, 79}"},
             {"MAXROW(.T.) = 25 * h - 1", ".T."},
             {"SETPOS(3, 4)", "NIL"},
             {"{ROW(), COL(), ROW(.T.) = 3 * h, COL(.T.) = 4 * w}", "{3, 4, .T., .T.}"},
             {"io:row(, 7)", "3"},
             {"io:col(.T., 2 * w) = 4 * w", ".T."},
             {"{ROW(), COL()}", "{7, 2}"},
             {"SETPOS(2 * h, 3 * w, .T.)", "NIL"},
             {"{ROW(), COL()}", "{2, 3}"},
             {"MAXROW(.F., 20)", "24"},
             {"MAXCOL(.F., 39)", "79"},
             {"{MAXROW(), MAXCOL()}", "{20, 39}"},
             {"io:maxrow(22)", "20"},  // a number that can be no unit is the new value
             {"MAXROW()", "22"},
             {"io:rowadapt()", "NIL"},
             {"MAXROW() = ROUND(oApplic:currsize(4, .F.), 0) - 1", ".T."}});
}

TEST(GuiStdIo, ColourTablesAndObjectsChangeTheColoursDrawnIn) {
  run_steps({{"io:setcolorrgb({{{255, 0, 0}, {0, 0, 255}}})[1]", "{{0, 0, 0}, {255, 255, 255}}"},
             {"LEFT(SETCOLOR(), 6)", "\"R+/B+,\""},
             {"io:setcolorobject(COLORPAIRN(COLORNEW(0, 255, 0), COLORNEW(0, 0, 0)))", "-"},
             {"LEFT(SETCOLOR(), 5)", "\"G+/N,\""},
             {"SETCOLOR(\"N/W,GR+/B\")", "-"},
             {"io:setcolorobject(COLORNEW(255, 0, 0))", "\"N/W,GR+/B\""},  // a colour alone is a foreground
             {"LEFT(SETCOLOR(), 10)", "\"R+/W,GR+/B\""},
             {"SETCOLOR(\"N/W\")", "-"},
             {"io:background()", "-"},
             {"io:background(10, 20, 30)", "-"},
             {"io:background()", "{10, 20, 30}"},
             {"LEN(io:background({1}))", "3"},  // an array too short sets nothing
             {"io:background()", "{10, 20, 30}"},
             {"LEN(io:setcolordef())", "8"},
             {"io:setcolordef(io:setcolordef())", "-"},  // the standard background takes the screen's again
             {"b := io:background()", "-"},
             {"b[1] != 10", ".T."},
             {"SCROLL()", "-"},
             {"b[1] == io:background()[1] .AND. b[3] == io:background()[3]", ".T."}});
}

// The picture's bytes are the font's and the compressor's: the header gives their count, which is checked, not one.
TEST(GuiStdIo, SavedScreensBecomeTextAndTextBecomesASavedScreenAgain) {
  run_steps(
      {{"s := SAVESCREEN(0, 0, 1, 1)", "SCREEN"},
       {"c := SCREEN2CHR(s)", "-"},
       {"{LEFT(c, 7), VAL(SUBSTR(c, 8, 8)) == LEN(c), SUBSTR(c, 16, 15)}", "{\"---img=\", .T., \" 500 058    PNG\"}"},
       {"LEN(c) > 58", ".T."},
       {"VALTYPE(t := CHR2SCREEN(c))", "\"S\""},
       {"SCREEN2CHR(t) == c", ".T."},
       {"CHR2SCREEN(\"no picture\")", "NIL"},
       {"SCREEN2CHR(\"no screen\")", "NIL"}});
}

TEST(GuiStdIo, InputOffHidesTheKeysTyped) {
  run_steps({{"__KEYBOARD(\"a\")", "-"},
             {"io:setinput(.F.)", "NIL"},
             {"NEXTKEY()", "0"},
             {"io:setinput(.T.)", "NIL"},
             {"NEXTKEY()", "97"},
             {"INKEY()", "97"}});
}

TEST(GuiStdIo, AFontObjectIsTheScreensFontAndAnythingElseIsIgnored) {
  run_steps({{"io:font := \"Courier\"", "-"},
             {"io:font", "NIL"},
             {"f := FONTNEW(\"Courier\", 20)", "-"},
             {"io:font := f", "-"},
             {"io:font == f", ".T."}});
}

// What the figures leave out of an argument array is missing, as a left-out argument is.
TEST(GuiStdIo, AnArcWithoutItsOptionalPartsIsDrawn) {
  run_steps({{"io:drawarcpie(1, 1, 5, 5, {0, 90})", "NIL"}, {"io:drawarcpie(1, 1, 5, 5, {})", "NIL"}});
}

TEST(GuiStdIo, PicturesComeFromFilesOrFromText) {
  run_steps({{"c := SCREEN2CHR(SAVESCREEN(0, 0, 1, 1))", "-"},
             {"io:dispimage(2, 2, , , \"no such picture.png\")", ".F."},
             {"io:dispimage(2, 2, , , SUBSTR(c, 59), , , , , .T.)", ".T."},
             {"io:dispimage(2, 2, 5, 10, \"no picture\", , , , , .T.)", ".F."},
             {"h := FCREATE(\"p.png\")", "-"},
             {"FWRITE(h, SUBSTR(c, 59)) > 0 .AND. FCLOSE(h)", ".T."},
             {"io:dispimage(2, 2, 5, 10, \"p.png\", \"PNG\", .T., 1)", ".T."}});
}

// The program runs on the same offscreen platform as the test, whose screen the toolkit measures alike.
TEST(GuiApplication, TheDesktopsSizeInMillimetresIsTheToolkitsMeasure) {
  const QSizeF size = QGuiApplication::primaryScreen()->physicalSize();
  const std::string width = std::to_string(std::lround(size.width())),
                    height = std::to_string(std::lround(size.height()));
  run_steps({{"APPOBJECT():desktopwidth(2)", width.c_str()},
             {"APPOBJECT():desktopheight(2)", height.c_str()},
             {"APPOBJECT():desktopwidth(1) > APPOBJECT():desktopwidth(2)", ".T."}});
}

// The main window keeps room for a few lines and stays within the desktop, whatever size is asked of it.
TEST(GuiApplication, TheMainWindowsSizeIsHeldBetweenAFewLinesAndTheDesktop) {
  run_steps({{"oApplic:resize(1, 1)", "-"},
             {"oApplic:currsize(3) >= 20", ".T."},
             {"oApplic:resize(500, 900)", "-"},
             {"oApplic:currsize(3) * oApplic:colsize <= APPOBJECT():desktopwidth(1)", ".T."},
             {"oApplic:currsize(4) * oApplic:rowsize <= APPOBJECT():desktopheight(1)", ".T."}});
}

// A GUI program has no browse over a table: each way to one is an undefined function, with the table open.
TEST(GuiApplication, HasNoBrowseOverATable) {
  run_steps({{"DBCREATE(\"t\", {{\"A\", \"C\", 3, 0}})", "-"},
             {"DBUSEAREA(.T., , \"t\")", "-"},
             {"DBAPPEND()", "-"},
             {"TBROWSEDB()", "!308"},
             {"BROWSE()", "!308"},
             {"DBEDIT()", "!308"}});
}

}  // namespace
}  // namespace dv
