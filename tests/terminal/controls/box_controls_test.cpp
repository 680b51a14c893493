#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(TerminalCheckBox, DrawsBracketsMarkAndCaptionWithItsHotKey) {
  ScriptSession script({
      {"c := _TCHECKBOXNEW(5, 10, 'E&xit')"},
      {"c:display()", "NIL"},
      {"{ROW(), COL(), c:capcol, c:select(), ROW(), COL()}", "{5, 11, 14, .T., 5, 11}"},
      {"{d := _TCHECKBOXNEW(7, 10, 'Dim&'), d:enabled := .F., d:display()}"},
      {"{f := _TCHECKBOXNEW(10, 10, 'Framed'), f:style := '', f:display(), f:setFocus(), f:display()}"},
      {"{DEVPOS(13, 0), DEVOUT(REPLICATE('.', 240)), g := _TCHECKBOXNEW(14, 10, 'Blank'), g:style := '', "
       "g:coldbox := SPACE(8), g:display(), g:coldbox}",
       "{NIL, NIL, OBJECT, NIL, NIL, NIL, \"        \"}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(5, 10, 8), "[X] Exit");
  EXPECT_EQ(script.colour(5, 15), "W+/N");  // the hot key
  EXPECT_EQ(script.colour(5, 14), "W/N");
  EXPECT_EQ(script.text(7, 10, 7), "[ ] Dim");
  EXPECT_EQ(script.text(9, 10, 3), "╔═╗");
  EXPECT_EQ(script.text(10, 10, 10), "║ ║ Framed");
  EXPECT_EQ(script.text(11, 10, 3), "╚═╝");
  EXPECT_EQ(script.text(13, 9, 5), ".   .") << "a frame of blanks is a frame";
  EXPECT_EQ(script.text(14, 9, 4), ".   ");
  EXPECT_EQ(script.text(15, 9, 5), ".   .");
}

constexpr const char* kMessageLine =
    "{SET(36, 23), DEVPOS(23, 0), DEVOUT('before'), c := _TCHECKBOXNEW(2, 2, 'Save'), c:message := 'Saves it'}";

TEST(TerminalCheckBox, ShowsItsMessageWhileItHasTheFocusOutsideRead) {
  ScriptSession script({{kMessageLine}, {"c:setFocus()", "OBJECT"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(23), "Saves it");
}

TEST(TerminalCheckBox, PutsTheMessageLineBackAndLeavesItAloneInsideRead) {
  ScriptSession script({{kMessageLine},
                        {"{c:setFocus(), c:killFocus(), c:hasFocus}", "{OBJECT, OBJECT, .F.}"},
                        {"{c:getenabled := .T., c:setFocus():hasFocus}", "{.T., .T.}"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(23), "before");
}

TEST(TerminalRadioButton, RedrawsItsMarkAtOnceAndAllOfItWhenAsked) {
  ScriptSession script({
      {"{r := _TRADIOBUTTONNEW(4, 6, 'Gr&een'), r:display(), r:select(.T.)}", "{OBJECT, NIL, .T.}"},
      {"{r:caption := 'Blue', r:display(), r:style := '<**>', r:display(.T.)}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(4, 6, 9), "<*> Bluen");
  EXPECT_EQ(script.colour(4, 12), "W/N");
}

// Outside READ a radio button puts the message line back when it loses the focus only while `getenabled` is NIL;
// otherwise `clearmessage` does.
TEST(TerminalRadioButton, PutsTheMessageLineBackByItsReadMembers) {
  const struct {
    const char* focus;
    const char* message_line;
  } kCases[] = {
      {"{r:setFocus(), r:killFocus()}", "before"},
      {"{r:getenabled := 'x', r:setFocus(), r:killFocus()}", "Warm hues"},
      {"{r:getenabled := 'x', r:setFocus(), r:killFocus(), r:clearMessage()}", "before"},
      {"{r:getenabled := .T., r:setFocus()}", "before"},
  };
  for (const auto& c : kCases) {
    ScriptSession script({
        {"{SET(36, 23), DEVPOS(23, 0), DEVOUT('before'), r := _TRADIOBUTTONNEW(2, 2, 'Red'), r:message := 'Warm "
         "hues'}"},
        {c.focus},
    });
    ASSERT_TRUE(script.finish());
    EXPECT_EQ(script.row(23), c.message_line) << c.focus;
  }
}

// Rows 5 to 7 at column 10: the frame goes from (3, 8) to (8, 20) around the captions.
constexpr const char* kGroup =
    "{g := _TRADIOGROUPNEW(), AEVAL({'One', 'Two', 'Three'}, {|c, i| g:addItem(_TRADIOBUTTONNEW(4 + i, 10, c))})}";

TEST(TerminalRadioGroup, WorksOutItsFrameAndDrawsItByFocus) {
  ScriptSession script({
      {kGroup},
      {"{g:caption := 'Colours', g:display(), g:top, g:left, g:bottom, g:right, g:buffer, g:getItem(3):capcol}",
       "{NIL, OBJECT, 3, 8, 8, 20, 1, 14}"},
      {"{g:setFocus(), g:select(2), g:select(3), g:value}", "{OBJECT, .T., .T., 3}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(3, 8, 13), "╔Colours════╗");
  EXPECT_EQ(script.text(5, 8, 13), "║ ( ) One   ║");
  EXPECT_EQ(script.text(6, 8, 13), "║ ( ) Two   ║");
  EXPECT_EQ(script.text(7, 8, 13), "║ (*) Three ║");
  EXPECT_EQ(script.text(8, 8, 13), "╚═══════════╝");
}

TEST(TerminalRadioGroup, CutsItsCaptionToTheFrameAndShowsItsMessageOutsideRead) {
  ScriptSession script({
      {"{SET(36, 23), DEVPOS(23, 0), DEVOUT('before'), g := _TRADIOGROUPNEW(2, 10, 8, 40)}"},
      {"{g:addItem(_TRADIOBUTTONNEW(4, 12, 'a')), g:caption := REPLICATE('c', 40), g:message := 'Pick a colour'}"},
      {"{g:display(), g:setFocus()}", "{OBJECT, OBJECT}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(2, 10, 31), "╔" + std::string(29, 'c') + "╗");
  EXPECT_EQ(script.row(23), "Pick a colour");
}

TEST(TerminalRadioGroup, PlacesRelativeItemsInsideItsFrame) {
  ScriptSession script({
      {"{g := _TRADIOGROUPNEW(5, 10), g:addItem(_TRADIOBUTTONNEW(-1, -2, 'a')), g:addItem(_TRADIOBUTTONNEW(-2, -2))}"},
      {"{g:display(), g:getItem(1):row, g:getItem(2):row, g:getItem(1):col, g:getItem(1):capcol}",
       "{OBJECT, 6, 7, 12, 16}"},
      {"{g:killFocus(), g:addItem(_TRADIOBUTTONNEW(1, 1)):itemCount}", "{OBJECT, 3}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(6, 12, 5), "( ) a");
}

TEST(TerminalRadioGroup, FitsItsFrameToItemsWithoutCaptionsAndRefusesMixedOnes) {
  ScriptSession script({
      {"{g := _TRADIOGROUPNEW(), g:addItem(_TRADIOBUTTONNEW(1, 1)), g:addItem(_TRADIOBUTTONNEW(2, 1))}"},
      {"{g:display(), g:top, g:left, g:bottom, g:right}", "{OBJECT, 0, 0, 3, 5}"},
      {"{m := _TRADIOGROUPNEW(), m:addItem(_TRADIOBUTTONNEW(1, 1)), m:addItem(_TRADIOBUTTONNEW(-1, -1))}"},
      {"m:display()", "!313"},
      {"{m:top, m:addItem(_TRADIOBUTTONNEW(3, 1)):itemCount}", "{0, 3}"},
  });
  ASSERT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
