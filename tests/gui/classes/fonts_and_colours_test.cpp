#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

#include "core/runtime.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "gui/classes/support/native.h"
#include "support/runtime.h"

namespace dv {
namespace {

class GuiClassesTest : public testing::Test {
 protected:
  ScopedValue<IoMode> mode_{vgsRuntimeStatus._GlobAppInit, kGuiMode};
  // The objects go, with their toolkit fonts and colours, before GUI mode does.
  TemporaryScope objects_;
};

template <class T>
T* internal_of(Value object) {
  Held handle;
  send(object, "getinternptr", by_ref(handle));
  return native_pointer<T>(handle);
}

TEST_F(GuiClassesTest, FontHasTheToolkitsMetricsAndAttributes) {
  const Value font = call("_gfontnew", "", 12, "BI");
  ASSERT_TRUE(font.is_object());
  const QFont* toolkit = internal_of<QFont>(font);
  ASSERT_NE(toolkit, nullptr);
  EXPECT_TRUE(toolkit->bold());
  EXPECT_TRUE(toolkit->italic());
  EXPECT_EQ(send(font, "attribchar").string(), "BI");
  EXPECT_TRUE(get(font, "changed").is_true());
  const int one = send(font, "widthchar", "W").integer_or(0), two = send(font, "widthchar", "WW").integer_or(0);
  EXPECT_GT(one, 0);
  EXPECT_GT(two, one);
  EXPECT_EQ(send(font, "widthchar", "   ").integer_or(-1), 0);
  EXPECT_GT(send(font, "height").integer_or(0), 0);
  put(font, "normal", true);
  EXPECT_FALSE(toolkit->bold());
  EXPECT_EQ(send(font, "attribchar").string(), "");
  EXPECT_EQ(get(font, "size").integer_or(0), 12);
}

TEST_F(GuiClassesTest, ColourFollowsItsComponents) {
  const Value colour = call("_gcolornew", 255, 0, 0);
  ASSERT_TRUE(colour.is_object());
  ASSERT_NE(internal_of<QColor>(colour), nullptr);
  EXPECT_EQ(*internal_of<QColor>(colour), QColor(255, 0, 0));
  put(colour, "green", 128);
  EXPECT_EQ(*internal_of<QColor>(colour), QColor(255, 128, 0));
  Held given;
  given = 5;
  send(colour, "getinternptr", by_ref(given));
  EXPECT_EQ(given.integer_or(0), 5) << "only NIL is filled in";
}

}  // namespace
}  // namespace dv
