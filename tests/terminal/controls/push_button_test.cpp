// Push buttons on the character screen: how they look, and how READ and their reader press them.
#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using namespace keys;

TEST(TerminalPushButton, DrawsItsCaptionInEachStyle) {
  ScriptSession script({
      {"{b := _TPUSHBUTTON(3, 20, '&OK'), b:display(), {ROW(), COL()}}[3]", "{3, 21}"},
      {"{c := _TPUSHBUTTON(10, 5, 'Cancel'), c:style := '+-+|+-+|', c:display()}"},
      {"{p := _TPUSHBUTTON(6, 2, 'a&&b'), p:style := '  ', p:display(), {ROW(), COL()}}[4]", "{6, 2}"},
      {"{b:setfocus(), b:hasFocus, ROW(), COL()}", "{OBJECT, .T., 3, 21}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(3, 20, 4), "<OK>");
  EXPECT_EQ(script.colour(3, 20), "W+/N");  // with the focus, and no hot key shown
  EXPECT_EQ(script.colour(3, 21), "W+/N");
  EXPECT_EQ(script.text(9, 5, 8), "+------+");
  EXPECT_EQ(script.text(10, 5, 8), "|Cancel|");
  EXPECT_EQ(script.text(11, 5, 8), "+------+");
  EXPECT_EQ(script.text(6, 2, 3), "a& ");  // the second mark is the hot key, shown where the b is
  EXPECT_EQ(script.colour(10, 6), "W/N");
}

TEST(TerminalPushButton, ShowsItsMessageWhileItHasTheFocus) {
  for (const bool leaves : {false, true}) {
    ScriptSession script({
        {"{SET(36, 23), b := _TPUSHBUTTON(3, 20, 'OK'), b:message := 'Saves it', b:setfocus(), b:setfocus()}"},
        {leaves ? "{b:killfocus(), b:killfocus()}" : "NIL"},
    });
    ASSERT_TRUE(script.finish());
    EXPECT_EQ(script.row(23), leaves ? "" : "Saves it");
  }
}

TEST(TerminalPushButton, ShowsItsHotKeyWithoutTheFocus) {
  ScriptSession script({{"{b := _TPUSHBUTTON(3, 20, '&OK'), b:display()}"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.colour(3, 20), "W/N");
  EXPECT_EQ(script.colour(3, 21), "W+/N");
  EXPECT_EQ(script.colour(3, 22), "W/N");
}

// A Get, then a button on the variable `saved`.
std::vector<Step> form(const std::string& button_clauses, const std::vector<Step>& then) {
  std::vector<Step> steps = {
      {"{x := 'ab', saved := .F., n := 0, GetList := {}}"},
      {"{g := _TDVGET_(1, 10, 'x'), AADD(GetList, g), g:display()}"},
      {"{b := _TPUSHBUTTON(3, 10, '&Save'), b:name := 'saved', AADD(GetList, b), " + button_clauses + ", b:display()}"},
  };
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

TEST(TerminalPushButton, TabReachesItInReadAndEnterPressesIt) {
  ScriptSession script(
      form("NIL", {{"READMODAL(GetList)"}, {"{saved, x, b:exitstate, b:hasFocus}", "{.T., \"ab\", 5, .F.}"}}));
  ASSERT_TRUE(script.wait_for_cursor(1, 10));
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_colour(3, 10, "W+/N"));
  EXPECT_EQ(script.text(3, 10, 6), "<Save>");
  script.type(kEnter);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.colour(3, 11), "W+/N");  // the hot key is back
}

TEST(TerminalPushButton, WithAStateBlockStaysCurrentWhenPressed) {
  ScriptSession script(form("b:sblock := {|l, o| n += IIF(l .AND. o == b, 1, 100)}",
                            {{"READMODAL(GetList)"}, {"{saved, n, b:exitstate}", "{.T., 2, 6}"}}));
  ASSERT_TRUE(script.wait_for_cursor(1, 10));
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_colour(3, 10, "W+/N"));
  script.type(kEnter + " " + kPageDown);
  ASSERT_TRUE(script.finish());
}

// Only a button whose construction failed is inert; the others still press.
TEST(TerminalPushButton, PressesOnlyWithTheFocusAndWhenBuilt) {
  ScriptSession script({
      {"{b := _TPUSHBUTTON(1, 1, 'A'), n := 0, b:sblock := {|l, o| n += IIF(l .AND. o == b, 1, 100)}}"},
      {"bad := _TPUSHBUTTON(1, NIL, {})", "!312"},
      {"{b:select(), b:buffer, n}", "{OBJECT, .F., 0}"},
      {"{b:setfocus(), b:select(), b:buffer, n}", "{OBJECT, OBJECT, .T., 1}"},
      {"{bad:sblock := b:sblock, bad:setfocus(), bad:select(), bad:buffer, n}", "{NIL, OBJECT, OBJECT, .F., 1}"},
      {"{b:select(13), n, INKEY()}", "{OBJECT, 2, 120}"},
  });
  ASSERT_TRUE(script.wait_for_row(1, " <A>"));
  script.type("ax" + kEnter + "x");
  ASSERT_TRUE(script.finish());
}

// The terminal controls have no native control, so no click hits them: in READ a click leaves with 9, and by itself
// it ends the reader.
TEST(TerminalPushButton, AClickThatMissesLeavesInReadAndEndsItsReaderAlone) {
  ScriptSession script({
      {"{b := _TPUSHBUTTON(3, 10, 'OK'), b:exitstate := 0, __KEYBOARD(1003), PUSHBUTTHA(b), b:exitstate}[5]", "9"},
      {"{b:exitstate := -9, __KEYBOARD(1006, 'z'), PUSHBUTTHA(b), b:exitstate, b:buffer, INKEY()}",
       "{-9, .T., .F., -9, .F., 122}"},
      {"{r := _TRADIOBUTTONNEW(5, 10, 'x'), r:exitstate := 0, __KEYBOARD(1003), RADBUTTHANDLER(r), r:exitstate}[5]",
       "9"},
  });
  ASSERT_TRUE(script.finish());
}

TEST(TerminalPushButton, ItsReaderEndsWhenPipedInputRunsOut) {
  const TempFolder folder;
  write_file(folder.path() + "/keys", "  ");
  ScriptSession script({{"{b := _TPUSHBUTTON(3, 10, 'OK'), n := 0, b:notify := {|o| n += IIF(o == b, 1, 100)}}"},
                        {"{b:exec(), n, b:exitstate, b:hasFocus}", "{.T., 2, -9, .F.}"},
                        {"{b:setfocus(), b:select(13), b:buffer}", "{OBJECT, OBJECT, .T.}"}},
                       {.input_file = folder.path() + "/keys"});
  ASSERT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
