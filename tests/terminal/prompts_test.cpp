#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(TerminalAccept, EchoesCorrectsAndObeysBoundKeys) {
  ScriptSession script({{"{SETFUNCTION(5, 'fn'), SETKEY(-1, {|| io:yxdisplay(9, 0, 'help')})}"},
                        {"__ACCEPT('Name: ')", R"("acfn")"},
                        {"__ACCEPTSTR()", R"("acfn")"}});
  script.type(keys::kBackspace + "ab" + keys::kBackspace + keys::function(2) + "c" + keys::function(3) +
              keys::function(5) + keys::kEnter);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1), "Name: acfn");
  EXPECT_EQ(script.row(9), "help");
}

TEST(TerminalAccept, StopsAfter1999Characters) {
  ScriptSession script({{"SET(14, 2100)"},
                        {"__KEYBOARD(REPLICATE('a', 2000) + 'b')"},
                        {"LEN(__ACCEPT())", "1999"},
                        {"{INKEY(), INKEY(), INKEY()}", "{97, 98, 0}"}});
  EXPECT_TRUE(script.finish());
}

TEST(TerminalWait, PassesOverFunctionKeysAndBlocks) {
  ScriptSession script({{"{SET(79, .F.), SETFUNCTION(5, 'text'), SETKEY(97, {|| NIL})}"},
                        {"__WAIT('timed', 0.02)", R"("")"},
                        {"__WAIT()", R"("b")"},
                        {"__WAIT('again')", R"("text")"}});
  ASSERT_TRUE(script.wait_for("Press any key to continue ..."));
  script.type(keys::function(3) + "ab" + keys::function(5));
  EXPECT_TRUE(script.finish());
}

TEST(TerminalRun, HandsTheTerminalToTheChildAndTakesItBack) {
  const TempFolder folder;
  write_script("child", "echo question; read answer; exit $answer");
  ScriptSession script({{"io:qqout('picture')"},
                        {"__RUN('echo first')", ".T."},
                        {"__RUN('./child')", ".F."},
                        {"DOSERROR()", "3"},
                        {"io:qout('back')"},
                        {"INKEY(0)", "6"}},
                       {.folder = folder.path()});
  ASSERT_TRUE(script.wait_for("question"));
  EXPECT_TRUE(script.modes_restored());
  EXPECT_EQ(script.row(0) + "|" + script.row(1), "first|question");
  script.type_line("3");
  ASSERT_TRUE(script.wait_for("back"));
  EXPECT_EQ(script.row(0), "picture");
  script.type(keys::kEnd);
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
