// The numeric members and arguments of the browse, its columns, the controls, the choices, MENU TO and MEMOEDIT, in
// terminal mode, given numbers that no screen has: each input makes one object and sends it a series of members, each
// with a number taken from the list below. Run under the sanitizers, an overflow or a wild size is a finding, as a
// crash is.
//
// An input is a byte that picks the object, four that pick the numbers it is made with, then pairs of bytes: a
// member and the number it gets.
#include <array>

#include "core/eval/evaluator.h"
#include "harness.h"

namespace dv::fuzz {
namespace {

// Beyond every screen, the integers and the doubles' whole numbers, and the ordinary ones in between.
constexpr std::array kNumbers = {"(1E308 * 10 - 1E308 * 10)",
                                 "-0.0",
                                 "1E308 * 10",
                                 "-1E308 * 10",
                                 "1E308",
                                 "-1E308",
                                 "2^63",
                                 "-(2^63)",
                                 "2^64",
                                 "2^31 - 1",
                                 "-(2^31) - 1",
                                 "2^53 + 1",
                                 "-0.5",
                                 "0",
                                 "1",
                                 "2",
                                 "3",
                                 "-1",
                                 "-2",
                                 "10",
                                 "24",
                                 "79",
                                 "80",
                                 "1000",
                                 "65536"};

// What an input can make: `o` is the object, made from the numbers `a` to `d`. The keys typed ahead end the choices
// and the editor, which would otherwise wait.
constexpr std::array kMakers = {
    "o := TBROWSENEW(a, b, c, d):addColumn(TBCOLUMNNEW('One;Two', {|| 'a cell'})):addColumn(TBCOLUMNNEW('Three', "
    "{|| 12.5})), o:skipBlock := {|n| skipped}",
    "o := _TLISTBOXN(a, b, c, d):addItem('one'):addItem('two'):addItem('three')",
    "o := _TCHECKBOXNEW(a, b, '&Check')",
    "o := _TPUSHBUTTON(a, b, '&Push')",
    "o := _TRADIOGROUPNEW(a, b, c, d):addItem(_TRADIOBUTTONNEW(a, b, 'One')):addItem(_TRADIOBUTTONNEW(c, d, 'Two'))",
    "__KEYBOARD(CHR(24) + CHR(3) + CHR(13) + CHR(27) + CHR(27)), o := ACHOICE(a, b, c, d, {'one', 'two', 'three'}, , , "
    "a, b)",
    "__KEYBOARD(CHR(24) + CHR(3) + CHR(13) + CHR(27) + CHR(27)), o := ACHOICE4(a, b, c, d, {'one', 'two', 'three'}, , "
    ", c, d)",
    "__KEYBOARD(CHR(24) + CHR(4) + CHR(9) + 'x' + CHR(23) + CHR(27) + CHR(27)), o := MEMOEDIT('one' + CHR(9) + 'two', "
    "a, b, c, d, .T., , "
    "a, b, c, d, a, b)",
    "__KEYBOARD(CHR(24) + CHR(4) + CHR(9) + 'x' + CHR(23) + CHR(27) + CHR(27)), o := MEMOEDIT('one' + CHR(9) + 'two', "
    "1, 1, 10, 40, "
    ".T., , a, b, c, d, a, b)",
    "o := a, __ATPROMPT(a, b, 'One', 'First'), __ATPROMPT(c, d, 'Two'), __KEYBOARD(CHR(24) + CHR(13) + CHR(27)), "
    "__MENUTO({|v| IIF(v == NIL, o, o := v)}, 'o')",
    "_aGlobSetting[179] := {a, '>', '+', '<'}, __KEYBOARD(CHR(24) + CHR(23)), "
    "o := MEMOEDIT('one' + CHR(13) + CHR(10) + 'two', b, c, d, 40), _aGlobSetting[179] := {}",
};

// The members, each given the number `x`. Those of another class than the object's raise errors, which are ignored.
constexpr std::array kMembers = {
    "o:nTop := x",
    "o:nLeft := x",
    "o:nBottom := x",
    "o:nRight := x",
    "o:rowPos := x",
    "o:colPos := x",
    "o:freeze := x",
    "o:colAdjust := x",
    "o:timeout := x",
    "o:setStyle(x, 1)",
    "o:data(x)",
    "o:getColumn(x)",
    "o:colWidth(x)",
    "o:colVisibleCoord(x)",
    "o:colVisibleWidth(x)",
    "o:applyKey(x)",
    "o:delColumn(x)",
    "o:insColumn(x, TBCOLUMNNEW('x', {|| x}))",
    "o:colorRect({x, 1, x, 2}, {2, 1})",
    "o:colorRect({1, x, 2, x}, {x, x})",
    "o:getColumn(1):width := x",
    "o:getColumn(2):widthVisible(x)",
    "o:getColumn(1):defColor := {x, x}",
    "skipped := x",
    "o:forceStable()",
    "o:down():up():pageDown():pageUp():forceStable()",
    "o:right():left():panEnd():panHome():panLeft():panRight():forceStable()",
    "o:scrollLeft(), o:scrollRight()",
    "o:refreshAll():configure():forceStable()",
    "o:select(x)",
    "o:setTop(x)",
    "o:nextSelected(x)",
    "o:deleteItem(x)",
    "o:insItem(x, 'new')",
    "o:findText('t', x)",
    "o:scroll(x)",
    "o:getText(x)",
    "o:columnLeft := x",
    "o:height(x)",
    "o:top := x",
    "o:left := x",
    "o:bottom := x",
    "o:right := x",
    "o:row := x",
    "o:col := x",
    "o:capRow := x",
    "o:capCol := x",
    "o:x(x)",
    "o:y(x)",
    "o:hitTest(x, x)",
    "o:getItem(x)",
    "o:delItem(x)",
    "o:display()",
    "o:topItem := x",
    "o:curItemNo := x",
    "o:getColumn(1):colorBlock := {|| {x, x, x}}",
    "o:goMousePos(x, x)",
    "o:open()",
    "STDIOOBJECT():scrunix2dos(x, x, x, x)",
};

template <size_t N>
const char* pick(const std::array<const char*, N>& table, unsigned byte) {
  return table[byte % N];
}

void evaluate(const std::string& expression) { exp_eval(expression.c_str()); }

}  // namespace

void set_up() {}

void try_input(std::string_view input) {
  const QuietErrors quiet;
  const char* maker = pick(kMakers, take_byte(input));
  for (Var corner : {declare_private("a"), declare_private("b"), declare_private("c"), declare_private("d")}) {
    corner = exp_eval(pick(kNumbers, take_byte(input)));
  }
  declare_private("x");
  declare_private("skipped") = 0;
  const Var object = declare_private("o");
  evaluate(maker);
  while (input.size() >= 2) {
    const char* member = pick(kMembers, take_byte(input));
    variable("x") = exp_eval(pick(kNumbers, take_byte(input)));
    evaluate(member);
  }
  evaluate("o:display()");
  // A browse and its columns name each other: the columns go, so that both are freed.
  if (object.is_object() && object.is_a("_ttbrowse")) {
    for (int n = get(object, "colcount").integer_or(0); n > 0; --n) send(object, "delcolumn", 1);
  }
  call("__keyboard", "");
}

}  // namespace dv::fuzz
