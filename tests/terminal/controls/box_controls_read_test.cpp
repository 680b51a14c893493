// READ over check boxes and radio groups, with keys typed on the terminal: READ empties the type-ahead buffer as it
// enters a control, so each key waits until its control has the focus.
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

constexpr const char* kCheckBoxes =
    "{lSave := .F., lPrint := .T., c := _TCHECKBOXNEW(2, 4, 'Save'), d := _TCHECKBOXNEW(3, 4, 'Print'),"
    " c:block := {|v| IIF(v == NIL, lSave, lSave := v)}, d:block := {|v| IIF(v == NIL, lPrint, lPrint := v)},"
    " c:display(), d:display(), GetList := {c, d}}";

TEST(ReadOfCheckBoxes, MovesTheFocusAndChangesTheVariables) {
  ScriptSession script(
      {{kCheckBoxes},
       {"{READMODAL(GetList) != NIL, lSave, lPrint, c:exitstate, d:exitstate}", "{.T., .T., .F., 2, 5}"}});
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  EXPECT_EQ(script.colour(2, 4), "W+/N");  // the focus
  script.type(" ");
  ASSERT_TRUE(script.wait_for_cursor(3, 5));
  EXPECT_EQ(script.text(2, 4, 8), "[X] Save");
  EXPECT_EQ(script.text(3, 4, 9), "[X] Print");  // from its variable
  EXPECT_EQ(script.colour(2, 4), "W/N");
  EXPECT_EQ(script.colour(3, 4), "W+/N");
  script.type(keys::kUp);
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  script.type(keys::kTab);
  ASSERT_TRUE(script.wait_for_cursor(3, 5));
  script.type("n");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(3, 4, 9), "[ ] Print");
}

TEST(ReadOfCheckBoxes, ReportsAVariableThatOnlyAControlChanged) {
  ScriptSession script({{kCheckBoxes},
                        {"{READMODAL({c}), lSave, UPDATED()}", "{.T., .T., .T.}"},
                        {"{READMODAL({c}), lSave, UPDATED()}", "{.F., .T., .F.}"}});
  for (const std::string& key : {std::string(" "), keys::kEnter}) {
    ASSERT_TRUE(script.wait_for_cursor(2, 5));
    script.type(key);
  }
  ASSERT_TRUE(script.finish());
}

TEST(ReadOfCheckBoxes, EscapeKeepsTheVariables) {
  ScriptSession script({{kCheckBoxes}, {"{READMODAL(GetList), lSave, lPrint}", "{.F., .F., .T.}"}});
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  script.type(keys::kEscape);
  ASSERT_TRUE(script.finish());
}

TEST(ReadOfCheckBoxes, EndsAsEscapeWhenPipedInputRunsOut) {
  ScriptSession script({{kCheckBoxes}, {"{READMODAL(GetList), lSave, lPrint, c:exitstate}", "{.F., .F., .T., 7}"}},
                       {.input_file = "/dev/null"});
  EXPECT_TRUE(script.finish());
}

// A check box above a radio group of three whose variable chooses the third; the group's frame is (3, 8) to (8, 20).
constexpr const char* kForm =
    "{lSave := .F., nColour := 3, c := _TCHECKBOXNEW(1, 4, 'Save'), c:block := {|v| IIF(v == NIL, lSave, lSave := v)},"
    " g := _TRADIOGROUPNEW(), AEVAL({'Red', 'Green', 'Blue'}, {|x, i| g:addItem(_TRADIOBUTTONNEW(4 + i, 10, x))}),"
    " g:block := {|v| IIF(v == NIL, nColour, nColour := v)}, c:display(), g:display(), GetList := {c, g}}";

TEST(ReadOfARadioGroup, EntersOnItsChoiceAndMovesTheMarkByKeys) {
  ScriptSession script({{kForm}, {"{READMODAL(GetList) != NIL, lSave, nColour, g:value}", "{.T., .T., 1, 1}"}});
  ASSERT_TRUE(script.wait_for_cursor(1, 5));
  EXPECT_EQ(script.text(3, 8, 1), "┌");
  script.type(" ");
  ASSERT_TRUE(script.wait_for_cursor(7, 11));
  EXPECT_EQ(script.text(3, 8, 1), "╔");
  EXPECT_EQ(script.text(7, 10, 8), "(*) Blue");
  EXPECT_EQ(script.colour(7, 10), "W+/N");
  script.type(keys::kUp);
  ASSERT_TRUE(script.wait_for_cursor(6, 11));
  EXPECT_EQ(script.colour(7, 10), "W/N");
  script.type(keys::kUp);
  ASSERT_TRUE(script.wait_for_cursor(5, 11));
  script.type(" ");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(5, 10, 7), "(*) Red");
  EXPECT_EQ(script.text(7, 10, 8), "( ) Blue");
  EXPECT_EQ(script.text(3, 8, 1), "┌");
}

TEST(ReadOfARadioGroup, KeepsItsChoiceOnEscapeAndInTheNextRead) {
  ScriptSession script({{kForm},
                        {"{READMODAL(GetList) != NIL, nColour, g:value}", "{.T., 3, 3}"},
                        {"{READMODAL(GetList) != NIL, nColour, g:value, g:getItem(3):buffer}", "{.T., 3, 3, .T.}"}});
  for (int read = 1; read <= 2; ++read) {
    ASSERT_TRUE(script.wait_for_cursor(1, 5));
    script.type(keys::kTab);
    ASSERT_TRUE(script.wait_for_cursor(7, 11));
    EXPECT_EQ(script.text(7, 10, 8), "(*) Blue");
    script.type(keys::kEscape);
  }
  ASSERT_TRUE(script.finish());
}

TEST(ReadOfARadioGroup, EndsAsEscapeWhenPipedInputRunsOut) {
  ScriptSession script({{kForm},
                        {"{GetList := {g, c}, READMODAL(GetList) != NIL, nColour, g:exitstate, g:value}",
                         "{{OBJECT, OBJECT}, .T., 3, 7, 3}"}},
                       {.input_file = "/dev/null"});
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
