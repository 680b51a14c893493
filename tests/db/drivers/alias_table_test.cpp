#include "db/builtins/support/command_test.h"
#include "db/drivers/area/alias.h"

namespace dv {
namespace {

// Names that a program declares, and so reaches without a search.
const Alias kStock("stock"), kSpare("spare");

class AliasTable : public test::CommandTest {};

TEST_F(AliasTable, ANameFollowsItsTableWhicheverAreaIsCurrent) {
  create("stock", "{{'n', 'N', 2, 0}}");
  WorkArea* const stock = current_area;
  EXPECT_EQ(kStock.area(), stock);

  create("other", "{{'n', 'N', 2, 0}}");
  EXPECT_EQ(run("DBOBJECT(1):alias := 'spare'"), R"("SPARE")");
  EXPECT_EQ(kSpare.area(), stock);
  EXPECT_EQ(kStock.area(), nullptr);
  EXPECT_EQ(run("{SELECT(), ALIAS()}"), R"({2, "OTHER"})");

  EXPECT_EQ(run("DBCLOSEAREA(1)"), ".T.");
  EXPECT_EQ(kSpare.area(), nullptr);
}

}  // namespace
}  // namespace dv
