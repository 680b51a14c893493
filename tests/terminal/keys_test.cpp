#include <csignal>

#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(TerminalKeys, HaveTheirInkeyCodes) {
  const std::pair<std::string, int> kKeys[] = {
      {keys::kEnd, 6},         {keys::kShiftTab, 271}, {keys::function(2), -1}, {keys::kCtrlLeft, 26},
      {keys::function(1), 28}, {keys::kBackspace, 8},  {keys::kCtrlPageUp, 31}, {keys::kCtrlDown, 401},
      {"\x1B[23;2~", -42},     {"\x1B[15;5~", -24},    {"\x1B[1;3P", -30},      {keys::alt('1'), 376},
      {keys::kDelete, 7},      {"\x1B[1;2B", 24},      {keys::kEnter, 13},      {"é", 130}};
  std::vector<Step> steps;
  std::string typed;
  for (const auto& [bytes, code] : kKeys) {
    steps.push_back({"INKEY(0)", std::to_string(code)});
    typed += bytes;
  }
  ScriptSession script(steps);
  script.type(typed);
  EXPECT_TRUE(script.finish());
}

// The status tells Shift, Ctrl and Alt of each key as its sequence does, until the next INKEY().
TEST(TerminalKeys, TellTheirModifiersToTheStatus) {
  const std::pair<std::string, std::string> kKeys[] = {{keys::kShiftTab, "{271, 2}"},
                                                       {keys::kCtrlLeft, "{26, 64}"},
                                                       {"\x1B[1;3P", "{-30, 128}"},
                                                       {"\x1B[1;2B", "{24, 2}"},
                                                       {"a", "{97, 0}"},
                                                       {keys::alt('1'), "{376, 128}"},
                                                       {"\x1B[15;5~", "{-24, 64}"},
                                                       {"\x1B[23;2~", "{-42, 2}"},
                                                       {keys::kCtrlPageUp, "{31, 64}"}};
  std::vector<Step> steps;
  std::string typed;
  for (const auto& [bytes, answer] : kKeys) {
    steps.push_back({"{INKEY(0), INKEYSTATUS() - INT(INKEYSTATUS() / 256) * 256}", answer});
    typed += bytes;
  }
  steps.push_back({"{INKEY(), INKEYSTATUS(2)}", "{0, .F.}"});
  for (const char* term : {"TERM=screen", "TERM=xterm"}) {
    ScriptSession script(steps, {.environment = {term}});
    script.type(typed);
    EXPECT_TRUE(script.finish()) << term;
  }
}

TEST(TerminalKeys, AreUnderstoodBeyondTheTerminalsDescription) {
  for (const char* term : {"TERM=screen", "TERM=xterm"}) {
    ScriptSession script(
        {{"{INKEY(0), INKEY(0), INKEY(0), INKEY(0), INKEY(0), INKEY(0)}", "{-10, -24, -47, 13, 55, 120}"}},
        {.environment = {term}});
    const std::string shift_f1 = "\x1B[1;2P", ctrl_f5 = "\x1B[15;5~", alt_f12 = "\x1B[24;3~";
    const std::string keypad_enter_and_7 = "\x1BOM\x1BOw", alt_left = "\x1B[1;3D", unheard_of = "\x1B[99;9~";
    script.type(shift_f1 + ctrl_f5 + alt_f12 + keypad_enter_and_7 + alt_left + unheard_of + "x");
    EXPECT_TRUE(script.finish()) << term;
  }
}

TEST(TerminalKeys, AreLookedAtAndRemembered) {
  ScriptSession script({
      {"{NEXTKEY(), INKEY(), INKEY(-1), INKEY(0.02)}", "{0, 0, 0, 0}"},
      {"io:inkey('x')", "!312"},
      {"io:qqout('ready')"},
      {"{INKEY(0), NEXTKEY(), NEXTKEY(), NEXTKEY(9), INKEY()}", "{65, 66, 66, 0, 66}"},
      {"{LASTKEY(), LASTKEY(1), LASTKEY(0, NIL, 70), LASTKEY(.T.), LASTKEY(1)}", "{66, 65, 66, 70, 0}"},
      {"{SET(64, 12), __KEYBOARD('abcdefghijkl')}"},
      {"AEVAL(ARRAY(12), {|| INKEY()})"},
      {"{LASTKEY(11), LASTKEY(99)}", "{97, 97}"},
      {"{SET(14, 0), NEXTKEY(), INKEY()}[3]", "67"},
  });
  ASSERT_TRUE(script.wait_for("ready"));
  script.type("ABC");
  EXPECT_TRUE(script.finish());
}

TEST(TerminalKeys, FollowTheKeyMap) {
  const TempFolder folder;
  write_file(folder.path() + "/DVkeymap.def", ":vt100\n 97:1\n:xterm\n 97:98\n 99:0\n 259:120\n");
  write_file(folder.path() + "/DVchrmap.def", ":ANY_TERM\n 65-90:*+32\n");
  ScriptSession script({{"{INKEY(0), INKEY(0), INKEY(0)}", "{98, 120, 24}"}, {"io:qqout('MAP')"}},
                       {.folder = folder.path()});
  script.type("ac" + keys::kUp + keys::kDown);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "map");
}

TEST(TerminalKeys, ComeFromAPipeUntilItEnds) {
  const TempFolder folder;
  write_file(folder.path() + "/keys", "\x1By");
  ScriptSession script({{"{INKEY(0), INKEY(0), INKEY(), INKEY(0.02)}", "{27, 121, 0, 0}"}},
                       {.input_file = folder.path() + "/keys"});
  EXPECT_TRUE(script.finish());
  EXPECT_EQ(script.exit_code(), 2);
  EXPECT_TRUE(script.shows("End of keyboard input"));
  EXPECT_TRUE(script.modes_restored());
}

TEST(TerminalKeys, AQuestionAfterTheirEndDoesNotCutTheShutDownShort) {
  ScriptSession script({{"at_exit := {|| FWRITE(FCREATE('answer'), '<' + __ACCEPT('Sure? ') + __WAIT() + '>')}"}},
                       {.input_file = "/dev/null"});
  EXPECT_EQ(script.exit_code(), 2);
  EXPECT_TRUE(script.file("answer").starts_with("<\x1B>"));
}

TEST(TerminalKeys, AHangUpEndsTheProgramInOrder) {
  ScriptSession script({{"io:qqout('ready')"}});
  ASSERT_TRUE(script.finish());
  script.hang_up();
  EXPECT_EQ(script.exit_code(), 128 + SIGHUP);
}

TEST(TerminalKeys, TheBreakKeyAsksBeforeQuitting) {
  ScriptSession script(
      {{"_aGlobSetting[229] := .F."}, {"io:setio(127, 11)", "0"}, {"io:yxdisplay(10, 30, 'beneath')"}, {"spin()"}});
  script.type(keys::ctrl('K'));
  ASSERT_TRUE(script.wait_for("DO YOU REALLY WANT TO EXIT ??"));
  script.type("n");
  ASSERT_TRUE(script.wait_until_gone("DO YOU"));
  EXPECT_TRUE(script.wait_for("beneath"));
  script.type(keys::ctrl('K') + keys::ctrl('K'));
  EXPECT_EQ(script.exit_code(), 0);
}

TEST(TerminalKeys, CtrlCInterruptsAKeyWait) {
  ScriptSession script({{"_aGlobSetting[229] := .F."}});
  ASSERT_TRUE(script.finish());
  script.type(keys::ctrl('C'));
  EXPECT_LT(script.exit_code(), 128);
  EXPECT_TRUE(script.modes_restored());
}

// SET 65, on by default, keeps a key that comes in one read with an equal one just before it.
TEST(TerminalKeys, ThatRepeatInOneReadCountOnceWithTheRepeatSwitchOff) {
  ScriptSession script({
      {"{SET(65), SET(65, .F.)}", "{.T., .T.}"},
      {"io:qqout('first')"},
      {"{INKEY(5), INKEY(0.3), INKEY(0.3), INKEY(0.3)}", "{97, 98, 97, 0}"},
      {"SET(65, .T.)", ".F."},
      {"io:qqout('second')"},
      {"{INKEY(5), INKEY(0.3), INKEY(0.3), INKEY(0.3)}", "{97, 97, 98, 97}"},
  });
  ASSERT_TRUE(script.wait_for("first"));
  script.type("aaaba");
  ASSERT_TRUE(script.wait_for("second"));
  script.type("aaba");
  EXPECT_TRUE(script.finish());
}

TEST(TerminalErrors, AreShownEvenInsideDispBegin) {
  ScriptSession script({{"DISPBEGIN()"}, {"@nosuch()"}});
  EXPECT_TRUE(script.wait_for("308"));
}

TEST(TerminalSettings, AreReadAndChangedThroughSetIo) {
  ScriptSession script({
      {"{io:setio(121), io:setio(200), io:setio('x')}", R"({"text i/o", NIL, NIL})"},
      {"{io:setio(122, 150), io:setio(122, 5), io:setio(122)}", "{10, 10, 5}"},
      {"{io:setio(128, .T.), io:setio(128)}", "{.F., .T.}"},
      {"{io:setio(124), io:setio(125)}", R"({.F., "xterm"})"},
      {"io:initscreen(.T.)"},
      {"io:qqout('restarted')"},
      {"INKEY(0)", "6"},
  });
  ASSERT_TRUE(script.wait_for("restarted"));
  script.type(keys::kEnd);
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
