// What a seek does with its key.
#include "core/author/memvar.h"
#include "db/builtins/support/command_test.h"

namespace dv {
namespace {

// Known before the table opens, so that the table's field is found under it.
const Symbol kValue("V");

class SeekKey : public test::CommandTest {
 protected:
  void TearDown() override {
    run("SET(11, .F.)");
    CommandTest::TearDown();
  }
};

// A message may be handed the very field, which changes as the seek moves over the hidden record to the next one.
TEST_F(SeekKey, AKeyThatIsAFieldOfTheTableStaysWhatItWasWhileTheSeekMoves) {
  create("t", R"({{"K", "C", 2, 0}, {"V", "C", 2, 0}})");
  fill(R"({{"x", "a"}, {"a", "zz"}, {"a", "q"}})");
  run(R"(DBCREATEINDEX("k", "k"), DBGOTO(2), DBDELETE(), SET(11, .T.), DBGOTO(1))");
  DVvar* key = kValue.field_or_variable();
  ASSERT_TRUE(key->is_field());
  EXPECT_TRUE(send_with(call("dbobject"), "seek", {1, &key}).is_true());
  EXPECT_EQ(call("recno").integer(), 3);
}

}  // namespace
}  // namespace dv
