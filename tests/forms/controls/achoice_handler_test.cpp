// ACHOICEHANDLER's choice by the mouse, over a list box that answers every point as one of its items.
#include <gtest/gtest.h>

#include <deque>

#include "core/eval/evaluator.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

// The keys the handler is to read, one each time it looks at the number of visible items: it does so once a key,
// after it emptied the type-ahead buffer.
std::deque<int> script;

DV_CLASS(ClickedList, t_clickedlist) {
  c.parent("_ListBox")
      .method(
          "hittest", [](Method&) -> Value { return 1; }, 4)
      .access("itemsvisib", [](Method&) -> Value {
        if (!script.empty()) {
          _key_buf.append(script.front());
          script.pop_front();
        }
        return 3;
      });
}

struct ClickCase {
  int key;
  bool select_by_click;
  int chosen;  // 0: the click is passed over and Esc ends the choice
};

// A double click chooses the item under it in any case; a release of the button only when the setting asks for it.
TEST(AchoiceHandler, ADoubleClickChoosesAndAReleaseOnlyWhenAsked) {
  for (const ClickCase& c : {ClickCase{key::left_double, false, 2}, ClickCase{key::left_double, true, 2},
                             ClickCase{key::left_up, true, 2}, ClickCase{key::left_up, false, 0}}) {
    exp_eval(c.select_by_click ? "_aGlobSetting[102] := .T." : "_aGlobSetting[102] := .F.");
    declare_public("b") = exp_eval("t_clickedlist()");
    exp_eval("(AEVAL({'one', 'two', 'three'}, {|x| b:additem(x)}), b:select(2))");
    script = {c.key, key::escape};
    EXPECT_EQ(Value(exp_eval("ACHOICEHAN(b, NIL, NIL, NIL, NIL)")).integer_or(-1), c.chosen)
        << c.key << (c.select_by_click ? " with" : " without") << " the setting";
    _key_buf.clear();
  }
  variable("b") = Value();
  exp_eval("_aGlobSetting[102] := .T.");
}

}  // namespace
}  // namespace dv::test
