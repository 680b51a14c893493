// List boxes, drop-down lists and ACHOICE on a pseudo-terminal.
#include <chrono>
#include <thread>

#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using namespace keys;

const TerminalOptions k80By24{.rows = 24};

// The screen filled with dots; `before` holds it, and `under` what lies under rows 5 to 14, columns 10 to 30.
const std::vector<Step> kDottedScreen = {
    {"{SETCURSOR(1), SETPOS(0, 0), DEVOUT(REPLICATE('.', 80 * 24)), before := SCREEN2CHR(SAVESCREEN()), under := "
     "SAVESCREEN(5, 10, "
     "14, 30)}"},
};

// Items 1 to 100; every third cannot be chosen.
const Step kHundredItems{
    "{a := {}, f := {}, AEVAL(ARRAY(100), {|x, i| AADD(a, 'Item ' + LTRIM(STR(i))), AADD(f, i % 3 != 0)})}"};

std::vector<Step> with(std::vector<Step> first, const std::vector<Step>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST(Achoice, SkipsWhatCannotBeChosenAndLeavesTheRestOfTheScreen) {
  ScriptSession script(with(kDottedScreen,
                            {
                                kHundredItems,
                                {"ACHOICE(5, 10, 14, 30, a, f)", "98"},
                                {"ACHOICE(5, 10, 14, 30, a, f)", "0"},
                                {"SETCURSOR()", "1"},  // as it was, after many keys
                                {"{RESTSCREEN(5, 10, 14, 30, under), SCREEN2CHR(SAVESCREEN()) == before}[2]", ".T."},
                            }),
                       k80By24);
  ASSERT_TRUE(script.wait_for_row(5, std::string(10, '.') + "Item 1               " + std::string(49, '.')));
  EXPECT_EQ(script.colour(5, 10), "N/W");
  EXPECT_EQ(script.colour(7, 10), "N/W") << "an item that cannot be chosen";
  EXPECT_EQ(script.colour(6, 10), "W/N");
  script.type(kDown + kDown);
  ASSERT_TRUE(script.wait_for_colour(8, 10, "N/W"));  // item 4, past item 3
  script.type(kPageDown);                             // to item 14
  ASSERT_TRUE(script.wait_for_row(5, std::string(10, '.') + "Item 11              " + std::string(49, '.')));
  EXPECT_TRUE(script.wait_for_colour(8, 10, "N/W"));
  script.type(kEnd);
  ASSERT_TRUE(script.wait_for_row(14, std::string(10, '.') + "Item 100             " + std::string(49, '.')));
  script.type(kUp);  // item 99 cannot be chosen
  ASSERT_TRUE(script.wait_for_colour(12, 10, "N/W"));
  script.type(kHome);
  ASSERT_TRUE(script.wait_for_row(5, std::string(10, '.') + "Item 1               " + std::string(49, '.')));
  script.type(kEnd + kUp + kEnter);
  ASSERT_TRUE(script.wait_for_row(5, std::string(10, '.') + "Item 1               " + std::string(49, '.')));
  script.type(kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(Achoice, FramesTheListAndSplitsAText) {
  ScriptSession script(
      {
          {"{SETPOS(0, 0), DEVOUT(REPLICATE('.', 80 * 24))}"},
          {"ACHOICE(2, 2, 4, 20, {'one', 'two', 'three', 'four'}, .T., , 2, , , , 'Title', 'End')", "3"},
          {"ACHOICE(0, 0, , , 'a;b;c')", "2"},
          {"ACHOICE(8, 2, 9, , {'a', 'b'}, .T., , , , , , 'R&D Dept')", "1"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(1, ".┌───────Title───────┐" + std::string(58, '.')));
  EXPECT_EQ(script.row(5), ".└────────End────────┘" + std::string(58, '.'));
  script.type(kDown + kEnter);
  ASSERT_TRUE(script.wait_for_row(1, "b┌───────Title───────┐" + std::string(58, '.')));
  script.type(kDown + kEnter);
  // A title counts with every character: only an item's "&" marks a hot key.
  ASSERT_TRUE(script.wait_for_row(7, ".┌R&D Dept┐" + std::string(69, '.')));
  script.type(kEnter);
  EXPECT_TRUE(script.finish());
}

// Esc reaches the user function, which goes on; Down on the last item tells it of the bottom; "x" is chosen.
TEST(Achoice, AsksTheUserFunctionWhatToDo) {
  ScriptSession script(
      {
          {"{calls := {}, answers := {2, -1, 1}}"},
          {"ACHOICE(2, 2, 4, 20, {'one', 'two', 'three'}, .T., 'scripted')", "1"},
          {"calls", "{{3, 1}, {2, 3}, {3, 1}}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(2, "  one"));
  script.type(kEscape + kDown + kDown + kDown + "x");
  EXPECT_TRUE(script.finish());
}

// An answer of any size names an item or a request: a negative one past the items goes to the last.
TEST(Achoice, TakesAnyNumberThatTheUserFunctionAnswers) {
  ScriptSession script(
      {
          {"{calls := {}, answers := {-(2^31) - 1, -1E308 * 10, 2^63, -2, 1}}"},
          {"ACHOICE(2, 2, 4, 20, {'one', 'two', 'three'}, .T., 'scripted')", "2"},
          {"calls", "{{3, 1}, {3, 3}, {3, 3}, {3, 3}, {3, 2}}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(2, "  one"));
  script.type(kEscape + kEscape + kEscape + kEscape + kEscape);
  EXPECT_TRUE(script.finish());
}

// An item's width loses one for any "&" before a letter; the list ends at the first element that is no text, in
// both choices, and a list that holds nothing is an error; a flag of the classic choice is a logical or a text.
TEST(Achoice, CountsItsItemsAndFlagsAsGiven) {
  ScriptSession script(
      {
          {"ACHOICE(2, 2, , , {'a& b&c'}, .T., , , , , , 'T')", "1"},
          {"ACHOICE(10, 2, 12, 20, {'a', 5, NIL, 'b'}, {.T., .T., .F., .F.})", "1"},
          {"ACHOICE(14, 2, 17, 20, {5, 'a'})", "!312"},
          {"ACHOICE(14, 2, 17, 20, {'a', 5, 'c', 'd'})", "1"},
          {"{_aGlobSetting[29] := .F., ACHOICE(19, 2, 22, 20, {'a', 5, 'c', 'd'})}[2]", "1"},
          {"{_aGlobSetting[29] := .F., ACHOICE(10, 2, 12, 20, {'a', 'b', 'c'}, {.T., 1, .T.})}[2]", "1"},
          {"ACHOICE(10, 2, 12, 20, {'a', 'b', 'c'}, {.T., '1', .T.})", "2"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(1, " ┌──T──┐"));
  script.type(kEnter);
  ASSERT_TRUE(script.wait_for_row(10, "  a"));
  script.type(kDown + kEnter);
  ASSERT_TRUE(script.wait_for_row(14, "  a"));
  EXPECT_EQ(script.row(15), "");
  script.type(kDown + kEnter);
  ASSERT_TRUE(script.wait_for_row(19, "  a"));
  EXPECT_EQ(script.row(20), "");
  script.type(kDown + kEnter);
  ASSERT_TRUE(script.wait_for_row(12, "  c"));
  script.type(kDown + kEnter);
  ASSERT_TRUE(script.wait_for_row(12, "  c"));
  script.type(kDown + kEnter);
  EXPECT_TRUE(script.finish());
}

// Items 1 to 20, with flags for the first ten only: every third and all beyond the flags cannot be chosen. End goes to
// the first item of the window that can be chosen, as Ctrl+Home does, and counts as a key that moves up.
TEST(ClassicAchoice, EndGoesToTheFirstItemOfTheWindowThatCanBeChosen) {
  ScriptSession script(
      {
          {"{_aGlobSetting[29] := .F., a := {}, AEVAL(ARRAY(20), {|x, i| AADD(a, 'Item ' + LTRIM(STR(i)))})}"},
          {"f := {.T., .T., .F., .T., .T., '.F.', .T., .T., 'n > 0', .T.}"},
          {"n := 0"},
          {"ACHOICE(2, 2, 6, 20, a, f)", "5"},
          {"ACHOICE(2, 2, 6, 20, a, f, , 4)", "0"},
          {"{calls := {}, answers := {3, 1}}"},
          {"ACHOICE(2, 2, 6, 20, a, .T., 'scripted', 3)", "3"},
          {"calls", "{{3, 3}, {1, 3}}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(2, "  Item 1"));
  script.type(kPageDown + kDown);  // to item 5 on the window's first row, then past item 6 to item 7
  ASSERT_TRUE(script.wait_for_row(2, "  Item 5"));
  ASSERT_TRUE(script.wait_for_colour(4, 2, "N/W"));
  script.type(kEnd);
  ASSERT_TRUE(script.wait_for_colour(2, 2, "N/W"));
  EXPECT_EQ(script.row(6), "  Item 9");
  script.type(kEnter);
  ASSERT_TRUE(script.wait_for_row(2, "  Item 3"));
  EXPECT_TRUE(script.wait_for_colour(3, 2, "N/W"));
  script.type(kDown + kEscape);
  ASSERT_TRUE(script.wait_for_row(2, "  Item 2"));
  script.type(kEnd);
  EXPECT_TRUE(script.finish());
}

// Only item 3 can be chosen: PgDn finds none below it nor another above, and the window stays. A user function that
// answers 3 after Right, a key that no item starts with, is asked again in mode 0.
TEST(ClassicAchoice, KeepsItsWindowWhenAPageFindsNothingElse) {
  ScriptSession script(
      {
          {"{_aGlobSetting[29] := .F., a := {}, AEVAL(ARRAY(10), {|x, i| AADD(a, 'Item ' + LTRIM(STR(i)))})}"},
          {"f := {.F., .F., .T., .F., .F., .F., .F., .F., .F., .F.}"},
          {"ACHOICE(2, 2, 6, 20, a, f)", "3"},
          {"{calls := {}, answers := {3, 1}}"},
          {"ACHOICE(10, 2, 14, 20, a, .T., 'scripted')", "1"},
          {"calls", "{{3, 1}, {0, 1}}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(2, "  Item 2"));
  script.type(kPageDown + kEnter);
  ASSERT_TRUE(script.wait_for_row(10, "  Item 1"));
  EXPECT_EQ(script.row(2).substr(0, 8), "  Item 2");
  script.type(kRight);
  EXPECT_TRUE(script.finish());
}

TEST(DropDownList, PutsBackTheScreenUnderItsList) {
  ScriptSession script(
      with(kDottedScreen,
           {
               {"{b := _TCOMBOBOX(5, 10, 12, 30), b:additem('Red'), b:additem('&Green'), "
                "b:additem('Blue'), below := SCREEN2CHR(SAVESCREEN(6, 0, 23, 79))}"},
               {"b:show()", "2"},
               {"{b:classname(), SCREEN2CHR(SAVESCREEN(6, 0, 23, 79)) == below}", "{\"COMBOBOX\", .T.}"},
               {"{b:open(), b:close(), SCREEN2CHR(SAVESCREEN(6, 0, 23, 79)) == below}[3]", ".T."},
               {"{b:top := 7, SCREEN2CHR(SAVESCREEN(5, 0, 6, 79)) == SCREEN2CHR(SAVESCREEN(0, 0, 1, 79))}[2]", ".T."},
               {"b:top", "7"},
               {"{b:axit(), SCREEN2CHR(SAVESCREEN()) == before}[2]", ".T."},
           }),
      k80By24);
  ASSERT_TRUE(script.wait_for_row(5, std::string(10, '.') + "Red                 ▼" + std::string(49, '.')));
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_row(6, std::string(10, '.') + "╔═══════════════════╗" + std::string(49, '.')));
  EXPECT_EQ(script.row(8), std::string(10, '.') + "║Green              ║" + std::string(49, '.'));
  EXPECT_EQ(script.colour(7, 11), "N/W") << "the current item";
  EXPECT_EQ(script.colour(8, 12), "W+/N");
  script.type(kDown + kShiftTab);
  ASSERT_TRUE(script.wait_until_gone("Blue"));
  script.type(kEnter);
  EXPECT_TRUE(script.finish());
}

// "&&" shows one "&", "& " marks nothing, and only the first marker sets off its letter.
TEST(ListBox, SetsOffTheHotKeyOfEachItem) {
  ScriptSession script(
      {
          {"{b := _TLISTBOXN(1, 1, 6, 12), AEVAL({'top', '&&and', 'a& b', 'x&yz&w'}, {|t| b:additem(t)}), "
           "b:display()}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(5, " │xyz&w     │"));
  EXPECT_EQ(script.row(3), " │&and      │");
  EXPECT_EQ(script.row(4), " │a& b      │");
  EXPECT_EQ(script.colour(5, 3), "W+/N");
  EXPECT_EQ(script.colour(5, 4), "W/N");
  EXPECT_EQ(script.colour(3, 2), "W/N");
  EXPECT_EQ(script.colour(2, 2), "W+/N") << "the current item, without focus";
  script.type(" ");
  EXPECT_TRUE(script.finish());
}

// NaN names no item: the list shown keeps all three, and the current one.
TEST(ListBox, DeletesNothingForAPositionOfNaN) {
  ScriptSession script(
      {
          {"{b := _TLISTBOXN(1, 1, 6, 12), AEVAL({'one', 'two', 'three'}, {|t| b:additem(t)}), b:select(2), "
           "b:display(), n := 1E308 * 10 - 1E308 * 10}"},
          {"{b:deleteitem(n), b:delitem(n):itemcount, b:curritemno}", "{.F., 3, 2}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(4, " │three     │"));
  EXPECT_EQ(script.row(3), " │two       │");
  script.type(" ");
  EXPECT_TRUE(script.finish());
}

TEST(ListBox, ShowsTheEndOfItsLongestText) {
  ScriptSession script(
      {
          {"SETCOLOR('W/B,N/W,N,N,W/B')"},
          {"{b := _TLISTBOXN(1, 1, 4, 22), b:coldbox := '', b:additem(REPLICATE('a', 20) + 'xyz'), b:additem('bcd')}"},
          {"{LEN(COLOR2STRA(b:colorspec)), b:itemselectable(2, .F.)}", "{8, .T.}"},
          {"{b:columnleft := 15, b:display()}"},
          {"b:columnleft", "2"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(1, " aaaaaaaaaaaaaaaaaaaxyz"));
  EXPECT_EQ(script.row(2), " cd");
  EXPECT_EQ(script.colour(2, 1), "W/B") << "a missing colour is the first one";
  script.type(" ");
  EXPECT_TRUE(script.finish());
}

// Boxes that lie wholly or partly off the screen: only what lies on it is drawn, held by the screen's edges.
TEST(ListBox, DrawsOnlyWhatLiesOnTheScreen) {
  ScriptSession script(with(kDottedScreen,
                            {
                                {"{b := _TLISTBOXN(1E9, 1E9, 2E9, 2E9), b:additem('a'), b:display()}"},
                                {"{b := _TCOMBOBOX(1E9, 5, 2E9, 2E9), b:additem('a'), b:display(), b:open()}"},
                                {"{b := _TLISTBOXN(5, 1E9, 9, 2E9), b:additem('a'), b:display()}"},
                                {"SCREEN2CHR(SAVESCREEN()) == before", ".T."},
                                {"{b := _TLISTBOXN(20, 72, 1E9, 1E9), b:additem('abcdefghijk'), b:display()}"},
                                {"{b := _TCOMBOBOX(3, 75, 9, 1E10), b:additem('combo'), b:display()}"},
                            }),
                       k80By24);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(20), std::string(72, '.') + "┌──────┐");
  EXPECT_EQ(script.row(21), std::string(72, '.') + "│abcdef│");
  EXPECT_EQ(script.row(23), std::string(72, '.') + "└──────┘");
  EXPECT_EQ(script.row(3), std::string(75, '.') + "comb▼");
}

// A list box before two Gets: Enter on its third item goes on to the next Get, not to the third field.
TEST(ListBox, InReadGoesOnToTheNextFieldWhateverItsResult) {
  ScriptSession script(
      {
          {"{n := 2, x := SPACE(3), y := SPACE(3), b := _TLISTBOXN(1, 10, 5, 20), b:name := 'n'}"},
          {"AEVAL({'one', 'two', 'three', 'four'}, {|t| b:additem(t)})"},
          {"{AADD(GetList, b), g := _TDVGET_(7, 10, 'x'), AADD(GetList, g), g := _TDVGET_(8, 10, 'y'), AADD(GetList, "
           "g)}"},
          {"READMODAL(GetList)", ".T."},
          {"{n, x, y}", R"({3, "abc", "def"})"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(2, "          ║one      ║"));
  script.type(kDown + kEnter);  // from item 2, which the variable chose
  ASSERT_TRUE(script.wait_for_row(1, "          ┌─────────┐"));
  script.type("abcdef");  // each field is left when it is full
  EXPECT_TRUE(script.finish());
}

// A check box, a radio group with its third item chosen, a list box and a push button in one READ.
// READ gives a drop-down list no keys to open and close it by, so Tab leaves it as it leaves a list box.
TEST(DropDownList, InReadTabGoesOnToTheNextField) {
  ScriptSession script(
      {
          {"{n := 1, x := SPACE(3), b := _TCOMBOBOX(1, 10, 5, 20), b:name := 'n'}"},
          {"AEVAL({'one', 'two', 'three'}, {|t| b:additem(t)})"},
          {"{AADD(GetList, b), g := _TDVGET_(7, 10, 'x'), AADD(GetList, g)}"},
          {"READMODAL(GetList)", ".T."},
          {"{n, x}", R"({1, "abc"})"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_row(1, "          one       ▼"));
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_cursor(7, 10));
  script.type("abc");
  EXPECT_TRUE(script.finish());
}

// A page up from item 12 over 5 rows lands on item 7, or on the nearest item above it that can be chosen.
TEST(ListBox, ScrollsByTheCodesOfItsReader) {
  ScriptSession script(
      {
          {"{b := _TLISTBOXN(1, 1, 7, 20), AEVAL(ARRAY(20), {|x, i| b:additem('i' + LTRIM(STR(i)))})}"},
          {"{b:itemsvisib, b:select(12):scroll(-3076):curritemno, b:select(12):scroll(-3077):curritemno}",
           "{5, 7, 17}"},
          {"{b:itemselectable(7, .F.), b:select(12):scroll(-3076):curritemno, b:scroll(-3075):curritemno}",
           "{.T., 6, 8}"},
          {"{b:scroll(-3074):curritemno, b:scroll('x') == b, b:curritemno, b:hittest(1, 1)}", "{6, .T., 6, 0}"},
          {"{e := _TLISTBOXN(1, 30, 7, 40), e:scroll(-3076):curritemno, e:scroll(-3077):curritemno}", "{OBJECT, 0, 0}"},
      },
      k80By24);
  EXPECT_TRUE(script.finish());
}

// A short colour specification keeps the box's remaining colours; what is no colour leaves them all.
TEST(ListBox, TakesAShortColourSpecification) {
  ScriptSession script(
      {
          {"b := _TLISTBOXN(1, 1, 7, 20)"},
          {"{b:colorspec := 'R/B,G/N', b:colorspec}", R"({NIL, "R/B,G/N,W+/N,N/W,W/N,W/N,W+/N,W+/N,W/N"})"},
          {"{b:colorspec := {{'GR', 'N'}}, b:colorspec := 5, b:colorspec := {}, b:colorspec := {{}}, b:colorspec}",
           R"({NIL, NIL, NIL, NIL, "GR/N,G/N,W+/N,N/W,W/N,W/N,W+/N,W+/N,W/N"})"},
      },
      k80By24);
  EXPECT_TRUE(script.finish());
}

// The caption is drawn over what was there, which comes back when the caption goes.
TEST(ListBox, PutsBackTheScreenUnderItsCaption) {
  ScriptSession script(
      with(kDottedScreen,
           {
               {"{c := SCREEN2CHR(SAVESCREEN(3, 10, 3, 14)), b := _TLISTBOXN(5, 10, 9, 30), b:additem('one')}"},
               {"{b:caption := 'Fruit', b:caprow := 3, b:capcol := 10, b:display()}"},
               {"SCREEN2CHR(SAVESCREEN(3, 10, 3, 14)) == c", ".F."},
               {"{b:caption := '', SCREEN2CHR(SAVESCREEN(3, 10, 3, 14)) == c}", "{NIL, .T.}"},
           }),
      k80By24);
  EXPECT_TRUE(script.finish());
}

TEST(ListBox, TakesItsTurnInAReadOfControls) {
  ScriptSession script(
      {
          {"{lSave := .F., nColour := 3, nFruit := 1, lGo := .F., c := _TCHECKBOXNEW(2, 4, 'Save'), c:name := "
           "'lSave'}"},
          {"{g := _TRADIOGROUPNEW(), AEVAL({'One', 'Two', 'Three'}, {|x, i| g:addItem(_TRADIOBUTTONNEW(4 + i, 10, "
           "x))})}"},
          {"{g:name := 'nColour', l := _TLISTBOXN(4, 30, 9, 45), l:name := 'nFruit'}"},
          {"AEVAL({'Apple', 'Pear', 'Plum'}, {|t| l:additem(t)})"},
          {"{b := _TPUSHBUTTON(12, 10, '&Go'), b:name := 'lGo', GetList := {c, g, l, b}, AEVAL(GetList, {|o| "
           "o:display()})}"},
          {"READMODAL(GetList)"},
          {"{lSave, nColour, nFruit, lGo}", "{.F., 3, 2, .T.}"},
      },
      k80By24);
  ASSERT_TRUE(script.wait_for_cursor(2, 5));
  EXPECT_EQ(script.text(4, 30, 16), "┌──────────────┐");
  script.type(kTab);
  ASSERT_TRUE(script.wait_for_cursor(7, 11));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the group empties the type-ahead buffer
  script.type(kTab);
  ASSERT_TRUE(script.wait_until([&] { return script.text(4, 30, 16) == "╔══════════════╗"; }, "the focused frame"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // and so does READ on entering the list box
  script.type(kDown + kTab);
  ASSERT_TRUE(script.wait_until([&] { return script.text(4, 30, 16) == "┌──────────────┐"; }, "the plain frame"));
  EXPECT_EQ(script.colour(6, 31), "W+/N") << "Pear, current without focus";
  script.type(kEnter);
  EXPECT_TRUE(script.finish());
}

TEST(ListBox, EndsAsEscapeWhenThePipedInputRunsOut) {
  const TempFolder folder;
  write_file(folder.path() + "/keys", "x");
  ScriptSession script(
      {
          {"ACHOICE(2, 2, 6, 20, {'one', 'two', 'xray'})", "3"},
          {"ACHOICE(2, 2, 6, 20, {'one', 'two', 'xray'})", "0"},
          {"{b := _TLISTBOXN(1, 10, 5, 20), b:additem('one'), b:additem('xray')}"},
          {"{b:keypress := ASC('x'), b:show(), b:curritemno, b:exitstate}", "{120, 0, 2, -9}"},
          // A user function that would go on for ever is asked once, and the choice ends all the same.
          {"{calls := {}, answers := AFILL(ARRAY(50), 2)}"},
          {"{ACHOICE(2, 2, 6, 20, {'one', 'two'}, .T., 'scripted'), calls}", "{0, {{3, 1}}}"},
          {"{calls := {}, _aGlobSetting[29] := .F.}"},
          {"{ACHOICE(2, 2, 6, 20, {'one', 'two'}, .T., 'scripted'), LEN(calls)}", "{0, 1}"},
      },
      {.rows = 24, .input_file = folder.path() + "/keys"});
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
