// The reader of radio groups inside READ and by itself, typed on a terminal: it empties the type-ahead buffer on entry.
#include <chrono>
#include <thread>

#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using namespace keys;

// A radio group of three on the variable `v`, which counts on row 10 how often it took the focus; then a Get on `a`.
const std::vector<Step> kForm = {
    {"{v := 3, a := 'ab', n := 0, r := _RADIOGROUNEW(), AEVAL({'x', 'y', 'z'}, {|c| r:addItem(_RADBUTTONNEW(1, 1, "
     "c))})}"},
    {"{r:name := 'v', r:fblock := {|o, f| DEVPOS(10, 0), IIF(f, DEVOUT('group ' + LTRIM(STR(++n))), NIL)}}"},
    {"{g := _TDVGET_(5, 10, 'a'), GetList := {r, g}}"},
};

// The group shows that it has the focus a moment before its reader empties the type-ahead buffer: a key typed at
// once could be lost.
TerminalSession::Result entered(ScriptSession& script, int times = 1) {
  TerminalSession::Result shown = script.wait_for_row(10, "group " + std::to_string(times));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return shown;
}

std::vector<Step> with_form(const std::vector<Step>& then) {
  std::vector<Step> steps = kForm;
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

TEST(RadioGroupReader, EscOnEntryKeepsTheChoiceAndASecondReadStartsOnIt) {
  ScriptSession script(with_form({
      {"{READMODAL(GetList), v, r:value}", "{.F., 3, 3}"},
      {"{READMODAL(GetList), v, r:value, a}", "{.T., 2, 2, \"ab\"}"},
  }));
  ASSERT_TRUE(entered(script));
  script.type(kEscape);
  ASSERT_TRUE(entered(script, 2));
  script.type(kUp + kEnter);
  ASSERT_TRUE(script.wait_for_cursor(5, 10));
  script.type(kEnter);
  ASSERT_TRUE(script.finish());
}

TEST(RadioGroupReader, MovesBetweenItemsAndLeavesOnlyAtAnEnd) {
  ScriptSession script(with_form({
      {"{r:reader := {|o| RADGROUPHANDLER(o)}, READMODAL(GetList), r:buffer, r:exitstate, a}",
       "{CODEBLOCK, .T., 3, 2, \"xb\"}"},
  }));
  ASSERT_TRUE(entered(script));
  // Down from the first item to the last, and past it: the group is left downwards. Its reader answers 3, the
  // current item, which is no place for READ to jump to (a jump to 3 would end this READ): the Get comes next.
  script.type(kDown + kDown + kDown);
  ASSERT_TRUE(script.wait_for_cursor(5, 10));
  script.type("x" + kEnter);
  ASSERT_TRUE(script.finish());
}

TEST(RadioGroupReader, ByItselfTheArrowsOnlyMove) {
  ScriptSession script(with_form({
      {"{r:exitstate := -9, RADGROUPHANDLER(r), r:exitstate, r:value}", "{-9, 2, -9, 0}"},
  }));
  ASSERT_TRUE(entered(script));
  script.type(kRight + kRight + kLeft + kCtrlDown + kCtrlUp + kDown + kTab);
  ASSERT_TRUE(script.finish());
}

// In a group of check boxes the letters check and uncheck the current item; a hot key moves to its item.
TEST(RadioGroupReader, InAnotherGroupLettersCheckAndHotKeysMove) {
  ScriptSession script({
      {"{n := 0, g := _BOXGROUPNEW(), AEVAL({'&one', 't&wo', 'th&ree'}, {|c| g:addItem(_CHECKBOXNEW(1, 1, c))})}"},
      {"{g:getItem(2):enabled := .F., g:getItem(1), g:fblock := {|o, f| IIF(f, (DEVPOS(10, 0), DEVOUT('group ' + "
       "LTRIM(STR(++n)))), "
       "NIL)}}"},
      {"{g:exitstate := 0, RADGROUPHANDLER(g), g:exitstate, {g:getItem(1):buffer, g:getItem(3):buffer}}",
       "{0, 3, 5, {.T., .T.}}"},
  });
  ASSERT_TRUE(entered(script));
  // y checks item 1 and reads on; Alt+W names the disabled item 2, so item 3 becomes current, which y checks, n
  // unchecks and x toggles, and leaves.
  script.type("y" + alt('w') + "ynx");
  ASSERT_TRUE(script.finish());
}

TEST(RadioGroupReader, EndsWhenPipedInputRunsOut) {
  const TempFolder folder;
  write_file(folder.path() + "/keys", "");
  ScriptSession script(with_form({{"{READMODAL(GetList), v, r:exitstate}", "{.F., 3, 7}"},
                                  {"{r:exitstate := -9, RADGROUPHANDLER(r), r:exitstate}", "{-9, 3, -9}"},
                                  {"{RADBUTTHANDLER(r:getItem(2)), r:getItem(2):exitstate}", "{.F., -9}"}}),
                       {.input_file = folder.path() + "/keys"});
  ASSERT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
