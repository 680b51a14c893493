// One READ over a check box, a radio group, a list box and a push button, typed on an 80 by 24 terminal.
#include <chrono>
#include <thread>

#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using namespace keys;

// The check box on row 2, the group's items on rows 5 to 7 with the third one chosen, the list box in rows 10 to 14
// and the button on row 16.
const std::vector<Step> kForm = {
    {"{lSave := .F., nColour := 3, nItem := 1, lGo := .F., c := _TCHECKBOXNEW(2, 4, 'Save'), c:name := 'lSave'}"},
    {"{g := _TRADIOGROUPNEW(), AEVAL({'One', 'Two', 'Three'}, {|c, i| g:addItem(_TRADIOBUTTONNEW(4 + i, 10, c))})}"},
    {"{l := _TLISTBOXN(10, 30, 14, 40), AEVAL({'red', 'green', 'blue'}, {|t| l:additem(t)}), l:name := 'nItem'}"},
    {"{g:name := 'nColour', b := _TPUSHBUTTON(16, 10, '&Go'), b:name := 'lGo', GetList := {c, g, l, b}}"},
    {"AEVAL(GetList, {|o| o:display()})"},
};

const TerminalOptions k80By24{.rows = 24};

std::vector<Step> with_form(const Step& read) {
  std::vector<Step> steps = kForm;
  steps.push_back(read);
  return steps;
}

// A control empties the type-ahead buffer a moment after it shows that it has the focus.
TerminalSession::Result settled(TerminalSession::Result shown) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return shown;
}

TerminalSession::Result group_entered(ScriptSession& script, int row) {
  return settled(script.wait_for_cursor(row, 11));
}

TEST(ReadOfControls, TabAndTheArrowsMoveTheFocusAndSpaceAndEnterChangeTheVariables) {
  ScriptSession script(
      with_form({"{READMODAL(GetList), lSave, nColour, nItem, lGo, g:value}", "{.T., .T., 2, 2, .T., 2}"}), k80By24);
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  EXPECT_EQ(script.colour(2, 4), "W+/N");
  script.type(" ");
  ASSERT_TRUE(group_entered(script, 7));
  EXPECT_EQ(script.text(2, 4, 8), "[X] Save");
  EXPECT_EQ(script.colour(2, 4), "W/N");
  EXPECT_EQ(script.text(7, 10, 9), "(*) Three");
  EXPECT_EQ(script.text(3, 8, 1), "╔");
  script.type(kUp + " ");
  ASSERT_TRUE(settled(script.wait_for_row(10, std::string(30, ' ') + "╔═════════╗")));
  EXPECT_EQ(script.text(6, 10, 7), "(*) Two");
  EXPECT_EQ(script.text(7, 10, 9), "( ) Three");
  EXPECT_EQ(script.text(3, 8, 1), "┌");
  script.type(kDown + kEnter);
  ASSERT_TRUE(script.wait_for_colour(16, 10, "W+/N"));
  EXPECT_EQ(script.text(10, 30, 1), "┌");
  script.type(kShiftTab);
  ASSERT_TRUE(settled(script.wait_for_row(10, std::string(30, ' ') + "╔═════════╗")));
  EXPECT_EQ(script.colour(16, 10), "W/N");
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_colour(16, 10, "W+/N"));
  script.type(kEnter);
  ASSERT_TRUE(script.finish());
}

TEST(ReadOfControls, EscapeInTheGroupKeepsItsChoiceAndTheNextReadStartsOnIt) {
  std::vector<Step> steps = with_form({"{READMODAL(GetList), nColour, g:value}", "{.F., 3, 3}"});
  steps.push_back({"{READMODAL(GetList, , , , , , , 2), nColour, g:value}", "{.F., 3, 3}"});
  ScriptSession script(steps, k80By24);
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  script.type(kTab);
  ASSERT_TRUE(group_entered(script, 7));
  script.type(kUp + kEscape);
  ASSERT_TRUE(group_entered(script, 7));  // the second READ starts on the group
  script.type(kEscape);
  ASSERT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
