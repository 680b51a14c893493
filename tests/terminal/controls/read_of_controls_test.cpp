// One READ over a check box, a radio group and a push button, typed on the terminal.
#include <chrono>
#include <thread>

#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using namespace keys;

// The check box on row 2, the group's items on rows 5 to 7 with the third one chosen, the button on row 10.
const std::vector<Step> kForm = {
    {"{lSave := .F., nColour := 3, lGo := .F., c := _TCHECKBOXNEW(2, 4, 'Save'), c:name := 'lSave'}"},
    {"{g := _TRADIOGROUPNEW(), AEVAL({'One', 'Two', 'Three'}, {|c, i| g:addItem(_TRADIOBUTTONNEW(4 + i, 10, c))})}"},
    {"{g:name := 'nColour', b := _TPUSHBUTTON(10, 10, '&Go'), b:name := 'lGo', GetList := {c, g, b}}"},
    {"AEVAL(GetList, {|o| o:display()})"},
};

std::vector<Step> with_form(const Step& read) {
  std::vector<Step> steps = kForm;
  steps.push_back(read);
  return steps;
}

// The group empties the type-ahead buffer a moment after its item takes the cursor.
TerminalSession::Result group_entered(ScriptSession& script, int row) {
  TerminalSession::Result reached = script.wait_for_cursor(row, 11);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return reached;
}

TEST(ReadOfControls, TabAndTheArrowsMoveTheFocusAndSpaceAndEnterChangeTheVariables) {
  ScriptSession script(with_form({"{READMODAL(GetList), lSave, nColour, lGo, g:value}", "{.F., .T., 2, .T., 2}"}));
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  script.type(" ");
  ASSERT_TRUE(group_entered(script, 7));
  EXPECT_EQ(script.text(2, 4, 8), "[X] Save");
  EXPECT_EQ(script.text(7, 10, 9), "(*) Three");
  script.type(kUp + " ");
  ASSERT_TRUE(script.wait_for_colour(10, 10, "W+/N"));
  EXPECT_EQ(script.text(6, 10, 7), "(*) Two");
  EXPECT_EQ(script.text(7, 10, 9), "( ) Three");
  script.type(kShiftTab);
  ASSERT_TRUE(group_entered(script, 6));
  EXPECT_EQ(script.colour(10, 10), "W/N");
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_colour(10, 10, "W+/N"));
  script.type(kEnter);
  ASSERT_TRUE(script.finish());
}

TEST(ReadOfControls, EscapeInTheGroupKeepsItsChoiceAndTheNextReadStartsOnIt) {
  std::vector<Step> steps = with_form({"{READMODAL(GetList), nColour, g:value}", "{.F., 3, 3}"});
  steps.push_back({"{READMODAL(GetList, , , , , , , 2), nColour, g:value}", "{.F., 3, 3}"});
  ScriptSession script(steps);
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
