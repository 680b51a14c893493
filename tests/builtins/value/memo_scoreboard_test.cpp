#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(MemoScoreboard, AsksMarksAndPutsTheCursorBack) {
  ScriptSession script({
      {"{SET(32, .F.), MEMOSCOREE()}[2]", ".T."},
      {"{SET(32, .T.), SETPOS(3, 4)}"},
      {"{MEMOSCOREE(), MEMOSCOREE()}", "{.F., .T.}"},
      {"{MEMOSCOREI(.T.), ROW(), COL()}", "{NIL, 3, 4}"},
  });
  ASSERT_TRUE(script.wait_for("Abort Edit (Y/N)?"));
  script.type("ny");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(0, 60, 17), "Insert           ");
}

}  // namespace
}  // namespace dv::test
