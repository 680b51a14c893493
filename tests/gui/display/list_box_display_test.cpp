// The GUI list box classes on a real display: the widgets keep the items, the current item and the pictures.
#include <gtest/gtest.h>

#include "gui/support/display_session.h"
#include "support/files.h"

namespace dv {
namespace {

// A list box of three texts and a picture item, then a drop-down list; each answer reads the widgets back.
const std::vector<std::string> kBoxes = {
    "@(b := _GLISTBOXN(1, 1, 8, 20), AEVAL({'one', 'two', 'three'}, {|t| b:additem(t)}), "
    "b:additem('dot.png', 4, , .T., .T.), b:display(), b:itemsvisib > 0)",
    "@(b:select(3), b:curritemno)",
    "@(b:setitem(2, {'deux'}), b:display(), b:getitem(2)[1])",
    "b:topitem",
    "@(b:delitem(4), b:display(), b:itemcount)",
    "@(c := _GCOMBOBOX(10, 1, 18, 20), AEVAL({'Red', '&Green', 'Blue'}, {|t| c:additem(t)}), c:select(2), "
    "c:display(), c:curritemno)",
    "@(c:open(), c:isopen)",
    "@(c:close(), INKEY(0.5), c:isopen)",
    "@(c := NIL, b := NIL, .T.)",
};

class ListBoxOnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    if (!display_.ready()) GTEST_SKIP() << "Xvfb did not start";
  }

  test::VirtualDisplay display_;
};

TEST_F(ListBoxOnDisplay, ListAndDropDownBoxesKeepTheirItemsAndCurrentItem) {
  test::ScriptOnDisplay script(kBoxes);
  ASSERT_TRUE(script.window_shown());
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), kBoxes.size());
  EXPECT_EQ(results[0], ".T.");
  EXPECT_EQ(results[1], "3");
  EXPECT_EQ(results[2], "\"deux\"");
  EXPECT_EQ(results[3], "1");
  EXPECT_EQ(results[4], "3");
  EXPECT_EQ(results[5], "2");
  EXPECT_EQ(results[6], ".T.");
  EXPECT_EQ(results[7], ".F.");
  EXPECT_EQ(results[8], ".T.");
  script.finish();
}

}  // namespace
}  // namespace dv
