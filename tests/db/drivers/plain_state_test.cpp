// The direct members of a plain dbfidx driver find its state by the element that the class gives it, without looking
// at the class: the same state that any message finds, also while a subclass's state was the last one asked for, and
// a new closed one when a program has taken the state away by sending `axit` itself.
#include "core/object/name_cache.h"
#include "db/builtins/support/command_test.h"
#include "db/drivers/dbfidx/dbfidx.h"

namespace dv::test {
namespace {

constexpr Ivar kState{"pxself"};

// A driver that keeps every member of its parent.
DV_CLASS(_Samedbf, samedbfnew) { c.parent("dbfidx"); }

class PlainState : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(run("DBCREATE('p', {{'n', 'N', 4, 1}}) .AND. DBCREATE('s', {{'n', 'N', 4, 1}})"), ".T.");
  }
};

TEST_F(PlainState, IsTheStateThatTheClassGivesThePlainDriver) {
  ASSERT_EQ(run("DBUSEAREA(.T., , 'p'), DBAPPEND(), FIELDPUT(1, 1.5), DBUSEAREA(.T., 'samedbf', 's'),"
                " DBAPPEND(), FIELDPUT(1, 2.5), {p->n, s->n, p->n}"),
            "{1.5, 2.5, 1.5}");
  const Held plain(exp_eval("p->(DBOBJECT())"));
  const Held derived(exp_eval("s->(DBOBJECT())"));
  EXPECT_EQ(plain_state_element, cached_variable(kState, descriptor_of(plain)));
  (void)table_of(derived);  // the subclass is the class asked about last
  EXPECT_EQ(&plain_table_of(plain), &table_of(plain));
  EXPECT_NE(&table_of(derived), &table_of(plain));
  EXPECT_EQ(plain_table_of(plain).acAlias, "P");
}

TEST_F(PlainState, IsANewClosedOneAfterTheProgramSentAxit) {
  ASSERT_EQ(run("DBUSEAREA(.T., , 'p'), d := DBOBJECT(), d:axit(), USED()"), ".F.");
  const Held plain(exp_eval("d"));
  ASSERT_NE(plain[kState].type(), Type::pointer);
  const DbfIdxState& state = plain_table_of(plain);
  EXPECT_FALSE(state.stat.open);
  EXPECT_EQ(&state, &table_of(plain));
}

}  // namespace
}  // namespace dv::test
