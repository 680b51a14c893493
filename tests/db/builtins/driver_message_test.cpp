// A built-in that sends a message to the current table lends the area's own record of the driver as self. That record
// lives and keeps its value to the end of the message, even when the message closes the table.
#include "db/builtins/support/command_test.h"

namespace dv::test {
namespace {

// What APPEND saw of itself after closing its own table.
std::string seen_after_closing;

Value append_after_closing(Method& m) {
  call("dbclosearea");
  seen_after_closing =
      format("%s used=%s", descriptor_of(m.self).class_name().c_str(), get(m.self, "used").is_true() ? "yes" : "no");
  return true;
}

DV_CLASS(_Closedbf, closedbfnew) { c.parent("dbfidx").method("append", append_after_closing); }

class DriverMessage : public CommandTest {
 protected:
  void SetUp() override { ASSERT_EQ(run("DBCREATE('t', {{'n', 'N', 4, 1}})"), ".T."); }
};

TEST_F(DriverMessage, SelfOutlivesTheAreaThatTheMessageCloses) {
  seen_after_closing.clear();
  EXPECT_EQ(run("DBUSEAREA(.T., 'closedbf', 't'), {DBAPPEND(), USED(), ALIAS()}"), R"({.T., .F., ""})");
  EXPECT_EQ(seen_after_closing, "_closedbf used=no");
  // The area and its driver are gone: a new table opens in the same area.
  EXPECT_EQ(run("DBUSEAREA(.F., , 't'), DBAPPEND(), FIELDPUT(1, 1.5), {USED(), LASTREC(), FIELDGET(1)}"),
            "{.T., 1, 1.5}");
}

}  // namespace
}  // namespace dv::test
