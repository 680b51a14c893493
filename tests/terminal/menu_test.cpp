#include <gmock/gmock.h>

#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

constexpr const char* kPicture = "SCREEN2CHR(SAVESCREEN())";

// File: Open, a separator, Stay, Locked (disabled). Edit: Copy, More with Deep. Then Quit. The steps follow.
std::vector<Step> with_bar(const std::vector<Step>& steps) {
  std::vector<Step> all = {
      {"{SETPOS(3, 0), QQOUT(REPLICATE('.', 40)), SET(36, 23), log := ''}"},
      {std::string("picture := ") + kPicture},
      {"{bar := TOPBAR(0, 0, 78), file := POPUP(), edit := POPUP(), more := POPUP(), act := {|i, id| log += "
       "i:caption}}"},
      {"bar:addItem(MENUITEM('&File', file)):addItem(MENUITEM('Edit', edit)):addItem(MENUITEM('Quit', act, , , 30))"},
      {"file:addItem(MENUITEM('&Open', act, , 'Opens a file', 11)):addItem(MENUITEM(CHR(196)))"},
      {"file:addItem(MENUITEM('S&tay', {|| log += 'stay', .F.})):addItem(MENUITEM('Locked', act))"},
      {"file:getItem(4):enabled := .F."},
      {"edit:addItem(MENUITEM('Copy', act)):addItem(MENUITEM('More', more))"},
      {"more:addItem(MENUITEM('Deep', act, , , 22))"},
  };
  all.insert(all.end(), steps.begin(), steps.end());
  return all;
}

TEST(MenuBar, OpensNeighboursAndNestedPullDowns) {
  ScriptSession script(with_bar({
      {"{bar:exec(), log, bar:hasFocus}", R"({22, "stayDeep", .F.})"},
      {"bar:exec()", "0"},
      {"{bar:exec(), log}", R"({30, "stayDeepQuit"})"},
      {std::string("{bar:clear(), ") + kPicture + " == picture}[2]", ".T."},
  }));
  ASSERT_TRUE(script.wait_for_row(0, "File Edit Quit"));
  EXPECT_TRUE(script.wait_for_colour(0, 1, "N/W"));
  script.type(keys::function(5) + keys::kEnter);
  ASSERT_TRUE(script.wait_for_row(23, "Opens a file"));
  EXPECT_EQ(script.row(2), "│Open  │");
  EXPECT_EQ(script.text(3, 0, 10), "├──────┤..");
  EXPECT_EQ(script.colour(4, 2), "W+/N");
  script.type("lt" + keys::kRight);
  ASSERT_TRUE(script.wait_for_row(3, ".....│More  ...│........................"));
  EXPECT_EQ(script.row(23), "");
  script.type(keys::kDown + keys::kEnter);
  ASSERT_TRUE(script.wait_for_row(4, "     └─────────┘│Deep│"));
  script.type(keys::kEscape);
  ASSERT_TRUE(script.wait_until_gone("Deep"));
  EXPECT_TRUE(script.shows("Copy"));
  script.type("md" + keys::kEscape + "Q");
  EXPECT_TRUE(script.finish());
}

TEST(MenuBar, AnInputBlockChoosesOnlyWhatCanBeSelected) {
  ScriptSession script(with_bar({
      {"{file:inputBlock := {|m, key| -VAL(CHR(key))}, bar:inputBlock := {|m, key| IIF(key == 120, 0, -1)}}"},
      {"{bar:exec(), log}", R"({11, "&Open"})"},
      {"bar:exec()", "0"},
      {"file:inputBlock := {|m, key| -VAL(CHR(key))}"},
      {"file:display()", "!312"},
  }));
  script.type("a41x90");
  EXPECT_TRUE(script.finish());
}

TEST(MenuBar, DrawsAnewAfterAChange) {
  ScriptSession script(with_bar({
      {"{bar:display(), bar:setItem(3, MENUITEM('X', act)), bar:delimiters := '[]', bar:row := 3, bar:left := 1}"},
      {"{bar:display(), INKEY(0)}", "{-1, 32}"},
      {"{file:display(.F.), file:addItem(MENUITEM('A longer one', act)), file:display(.F.), file:close()}"},
      {std::string("{bar:clear(), ") + kPicture + " == picture}[2]", ".T."},
  }));
  ASSERT_TRUE(script.wait_for_row(3, "[File[Edit[X]..........................."));
  EXPECT_EQ(script.row(0), "");
  script.type(" ");
  EXPECT_TRUE(script.finish());
}

TEST(PullDown, ShowsWhatItsActionsMadeOfIt) {
  ScriptSession script(with_bar({
      {"file:insItem(1, MENUITEM('Vanish', {|| file:delItem(1), .F.}))"},
      {"file:addItem(MENUITEM('Close', {|| file:close(), .T.}))"},
      {"{bar:exec(), bar:exec(), log}[3]", R"("&Open")"},
      {std::string("{bar:axit(), bar:axit(), ") + kPicture + " == picture}[3]", ".T."},
  }));
  script.type("f");
  ASSERT_TRUE(script.wait_for_row(2, "│Vanish│"));
  script.type(keys::kEnter);
  ASSERT_TRUE(script.wait_for_row(2, "│Open  │"));
  script.type(keys::kEnter + "fc");
  EXPECT_TRUE(script.finish());
}

TEST(PullDown, KeepsToTheEntriesThatFit) {
  ScriptSession script({
      {std::string("{p := POPUP(20, 200), picture := ") + kPicture + "}"},
      {"AEVAL(ARRAY(6), {|x, n| p:addItem(MENUITEM(STR(n, 1), n))})"},
      {"{p:getItem(3):enabled := .F., p:select(6)}"},
      {"{p:display(), p:isOpen(), p:close(), p:isOpen()}", "{2, .T., NIL, .F.}"},
      {std::string(kPicture) + " == picture", ".T."},
      {"{p:shortColor('W/B,N/W,R/B', 3), p:shortColor('W+/B', 3), p:shortColor('N/N', 2)}",
       R"({"R/B", "W/B", "W+/N"})"},
  });
  script.type(keys::kUp + keys::kEnd + keys::kDown + "5" + keys::kEnter);
  EXPECT_TRUE(script.finish());
}

TEST(PullDown, AnInputBlockPastTheEntriesChoosesTheLastShown) {
  ScriptSession script({
      {"{p := POPUP(20, 0), AEVAL(ARRAY(6), {|x, n| p:addItem(MENUITEM(STR(n, 1), n))})}"},
      {"p:inputBlock := {|m, key| IIF(key == 27, 0, -5)}"},
      {"{p:display(), p:current, p:close()}", "{3, 3, NIL}"},
  });
  script.type("x" + keys::kEscape);
  EXPECT_TRUE(script.finish());
}

const Step kPrompts{
    "prompts := {|| __ATPROMPT(2, 5, 'First', 'The first'), __ATPROMPT(3, 5, 'S\\<econd'), __ATPROMPT(4, 5, 'Third', "
    "7)}"};
const Step kMenuTo{"{of_n := {|x| IIF(x == NIL, n, n := x)}, one := {|| 1}, menu := {|| __MENUTO(of_n, 'n')}}"};

TEST(Prompt, MovesChoosesAndStores) {
  ScriptSession script({
      kPrompts,
      kMenuTo,
      {"{SET(36, 20), n := 3, EVAL(prompts), ROW(), COL()}[5]", "10"},
      {"{EVAL(menu), n, _oPrompt, READVAR()}", R"({2, 2, NIL, ""})"},
      {"{n := 'x', SET(35, .T.), EVAL(prompts), EVAL(menu)}[4]", "3"},
      {"{SET(27, .T.), EVAL(prompts), EVAL(menu)}[3]", "2"},
      {"{EVAL(prompts), EVAL(menu), n}", "{NIL, 0, 0}"},
  });
  ASSERT_TRUE(script.wait_for_colour(4, 5, "N/W"));
  EXPECT_EQ(script.row(3), "     Second");
  EXPECT_EQ(script.colour(3, 6), "W+/N");
  script.type(keys::kHome + keys::kUp);
  ASSERT_TRUE(script.wait_for_row(20, "The first"));
  script.type("E" + keys::kUp + keys::kEnter + "f" + keys::kDown + " " + keys::kEscape);
  EXPECT_TRUE(script.finish());
  EXPECT_TRUE(script.wait_for_row(20, ""));
}

TEST(Prompt, RunsKeyBlocksActionsAndNestedMenus) {
  ScriptSession script({
      kPrompts,
      kMenuTo,
      {"{n := 2, seen := {}, EVAL(prompts), _oPrompt:lEnableClo := .T.}"},
      {"SETKEY(-1, {|| AADD(seen, {n, READVAR()}), __ATPROMPT(9, 0, 'Inner'), AADD(seen, __MENUTO(one, 'i'))})"},
      {"__ATPROMPT(5, 5, '&Go', , , 10, , , , , , , {|k| AADD(seen, k), LEN(seen) > 3}, , .T.)"},
      {"_oPrompt:getItem(4):caption", R"("    &Go    ")"},
      {"{EVAL(menu), seen}", R"({4, {{2, "N"}, 1, 4, 4}})"},
  });
  script.type(keys::function(2) + keys::kEnter + "g" + keys::kEnter);
  EXPECT_TRUE(script.finish());
}

TEST(Prompt, StaysPendingWhenMenuToHasNoBlock) {
  ScriptSession script({
      kPrompts,
      {"{EVAL(prompts), __MENUTO(5, 'n')}", "!312"},
      {"{_oPrompt:itemCount, __MENUTO({|| 2}, 'n'), _oPrompt}", "{3, 2, NIL}"},
  });
  ASSERT_TRUE(script.wait_for_colour(3, 5, "N/W"));
  script.type(keys::kEnter);
  EXPECT_TRUE(script.finish());
}

TEST(Prompt, OutlastsClearMemory) {
  ScriptSession script({
      {"{__MCLEAR(), SETKEY(-1, {|| __MCLEAR()})}"},
      {"{__ATPROMPT(2, 5, 'First'), __ATPROMPT(3, 5, 'Second')}"},
      {"{__MENUTO({|| 1}, 'n'), _oPrompt}", "{2, NIL}"},
      {"INFOBOX('Cleared', NIL, 0.05)", "0"},
  });
  script.type(keys::function(2) + "s");
  EXPECT_TRUE(script.finish());
}

TEST(DefaultMenu, IsBuiltOnceAndRunsItsActions) {
  ScriptSession script({
      {"INITIOMENU(oApplic)", "NIL"},
      {"INITIOMENU(oApplic)", "!345"},
      {"{on := '', AEVAL(oTopBar:menuStruct(), {|e| IIF(e[1] > 1 .AND. e[2] > 0 .AND. e[3]:enabled .AND. "
       "!e[3]:isSeparator(), on += e[4] + STR(e[3]:shortcut, 4) + ',', NIL)}), on}[3]",
       R"("P&rinter setup 275,&Save 287,E&xit -33,&Font   0,&Default font 288,&Input/Output 280,&Color 279,)"
       R"(&Print screen 379,Context H&elp   0,&About   0,About &Durvanta   0,")"},
      {"print := oTopBar:findMenuProperty({|i| i:id == 50002})"},
      {"{oTopBar:itemCount, print:enabled, _EnablePrinter(), print:enabled}", "{4, .F., .T., .T.}"},
      {"{seen := {}, _menu_fd_post := {|i, id, ok| AADD(seen, {i:caption, ok})}}"},
      {"{oTopBar:exec(), oTopBar:exec(), seen}[3]", R"({{"&Default font", .F.}})"},
      {"oTopBar:exec()", "9003"},
  });
  ASSERT_TRUE(script.wait_for_row(0, "File Options Windows Help"));
  script.type("ofdofihd");
  ASSERT_TRUE(script.wait_for("About Durvanta ..."));
  script.type(keys::kEnter);
  EXPECT_TRUE(script.finish());
}

// Each item's action gets the item and its id: a hook that holds a block does the work in its place, and without one
// the action asks the printer, or shows its box.
TEST(DefaultMenu, ItsActionsLeaveTheWorkToAHookOrDoIt) {
  ScriptSession script({
      {"{SET(24, 'out.prn'), SET(20, 'PRINTER'), DEVOUT('spooled'), SET(20, 'SCREEN'), INITIOMENU(oApplic), log := "
       "{}}"},
      {"{named := {|i| i:caption == caption}, act := {|c| EVAL((it := oTopBar:findMenuProperty((caption := c, "
       "named))):data, "
       "it, it:id)}}"},
      {"_menu_save := _menu_print := _menu_setpr := _menu_about := {|i, id| AADD(log, {i:caption, id}), -id}"},
      {"{EVAL(act, '&Save'), EVAL(act, '&Print'), EVAL(act, 'P&rinter setup'), EVAL(act, '&About'), log}",
       R"({-1006, -50002, -50001, -9002, {{"&Save", 1006}, {"&Print", 50002}, {"P&rinter setup", 50001}, )"
       R"({"&About", 9002}}})"},
      {"{_menu_save := _menu_print := _menu_setpr := _menu_about := NIL, log := {}}"},
      {"_oPrinter:execblock := {|p| AADD(log, __COPYFILE(p:inputfilename, 'copy' + LTRIM(STR(LEN(log) + 1)))), .T.}"},
      {"{EVAL(act, '&Print'), EVAL(act, 'P&rinter setup'), EVAL(act, '&Print screen'), EVAL(act, 'Main window'), log}",
       "{NIL, NIL, NIL, NIL, {0, 0}}"},
      {"EVAL(act, '&Save')", "NIL"},
      {"EVAL(act, '&About')", "NIL"},
  });
  ASSERT_TRUE(script.wait_for("saving screen defaults"));
  script.type(keys::kEnter);
  ASSERT_TRUE(script.wait_for("put here your description"));
  EXPECT_TRUE(script.shows("About ..."));
  script.type(keys::kEnter);
  EXPECT_TRUE(script.finish());
  EXPECT_EQ(script.file("copy1"), "spooled");
  EXPECT_THAT(script.file("copy2"), testing::HasSubstr("Print Screen in proc/fn "));
}

TEST(DefaultMenu, ExitsOnlyWhenTheAnswerIsYes) {
  ScriptSession script({
      {"INITIOMENU(oApplic)"},
      {"{_aGlobSetting[235] := 9, oTopBar:exec()}"},
  });
  ASSERT_TRUE(script.wait_for_row(0, "File Options Windows Help"));
  script.type("fx");
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("n");
  ASSERT_TRUE(script.wait_until_gone("Do you really want to exit"));
  EXPECT_TRUE(script.shows("│Exit         │"));
  script.type("xy");
  EXPECT_EQ(script.exit_code(), 9);
}

}  // namespace
}  // namespace dv::test
