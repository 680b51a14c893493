// Fields and aliases, over two stand-in work areas with one field each.
#include <gmock/gmock.h>

#include "core/area_hooks.h"
#include "core/eval/evaluator.h"
#include "core/variable/symbols.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::ElementsAre;

struct Table {
  const char* alias;
  DVvar amount{.VAR_TYPE = Type::number, .VAR_STYPE = Mode::borrowed_field, .VAR_LINKS = 1};
  bool open = true;
  int writes = 0;
};

Table tables[] = {{"ONE"}, {"TWO"}};
Table* selected = tables;

WorkArea* handle(Table* table) { return reinterpret_cast<WorkArea*>(table); }
Table* table_of(WorkArea* area) { return reinterpret_cast<Table*>(area); }

DVvar* field_of(WorkArea* area, int symbol) {
  return area && symbol == vgs_sym_lookup("amount") ? &table_of(area)->amount : nullptr;
}

AreaHooks stand_in_hooks() {
  AreaHooks hooks{};
  hooks.current = [] { return handle(selected); };
  hooks.find = [](std::string_view alias) {
    return handle(alias == "ONE" ? tables : alias == "TWO" ? tables + 1 : nullptr);
  };
  hooks.by_number = [](int number) { return handle(number <= 2 ? tables + number - 1 : nullptr); };
  hooks.push = [](WorkArea* area) {
    return handle(std::exchange(selected, table_of(area)->open ? table_of(area) : selected));
  };
  hooks.pop = [](WorkArea* saved) { selected = table_of(saved); };
  hooks.find_field = field_of;
  hooks.find_current_field = [](int symbol, const std::vector<DVvar*>&) { return field_of(handle(selected), symbol); };
  hooks.get_field = [](WorkArea* area, int symbol) {
    DVvar* field = field_of(area, symbol);
    return field ? field : (vgs_rte(Err::field_not_found, ""), vgs_nil);
  };
  hooks.set_field = [](DVvar* field, DVvar* value) {
    ++tables[field == &tables[1].amount].writes;
    field->payload.number = vgsGetDouble(value);
    return field;
  };
  return hooks;
}

class Fields : public testing::Test {
 protected:
  Fields() {
    symbol_at(intern_symbol("amount")).fields = &field_list_;
    for (Table& table : tables) table = {table.alias};
    tables[0].amount.payload.number = 10;
    tables[1].amount.payload.number = 20;
    selected = tables;
  }
  ~Fields() override { symbol_at(intern_symbol("amount")).fields = nullptr; }

  static std::string shown(const char* expression) { return show(exp_eval(expression)); }

  ErrorLog log;

 private:
  std::vector<DVvar*> field_list_{&tables[0].amount, &tables[1].amount};
  AreaHooks hooks_ = stand_in_hooks();
  ScopedValue<const AreaHooks*> installed_{area_hooks, &hooks_};
};

TEST_F(Fields, AreReadWhileTheMemoryVariableIsAssigned) {
  EXPECT_EQ(shown("(amount := 1, {amount, M->amount, FIELD->amount, two->amount, two->one->amount})"),
            "{10, 1, 10, 20, 10}");
  EXPECT_EQ(tables[0].writes, 0);
}

TEST_F(Fields, EveryChangeThroughAnAliasIsWritten) {
  EXPECT_EQ(shown("(two->amount := 3, two->amount += 1, two->amount *= 2, ++two->amount, two->amount--)"), "9");
  EXPECT_EQ(tables[1].amount.payload.number, 8);
  EXPECT_EQ(tables[1].writes, 5);
  EXPECT_EQ(shown("amount + (FIELD->amount := 1)"), "11");
}

TEST_F(Fields, AListRunsInItsAreaAndNowhereElse) {
  EXPECT_EQ(shown("two->(amount + 1) + amount"), "31");
  EXPECT_EQ(exp_eval("two->(nosuch)"), vgs_errval);
  EXPECT_EQ(selected, tables);

  tables[1].open = false;
  EXPECT_EQ(exp_eval("two->(FIELD->amount := 0)"), vgs_errval);
  EXPECT_EQ(tables[0].writes, 0);
}

TEST_F(Fields, RefuseWhatIsMissingAndCannotBeLent) {
  for (const char* wrong : {"two->other", "EMPTY(@amount)", "EMPTY(@two->amount)"}) exp_eval(wrong);
  EXPECT_THAT(log.take(), ElementsAre(307, 320, 204));
}

TEST_F(Fields, BlocksReadAndWrite) {
  exp_eval("(here := FIELDBLOCK('Amount'), there := FIELDWBLOCK('amount', 2))");
  EXPECT_EQ(shown("{EVAL(here), two->(EVAL(here, NIL)), EVAL(there, 5)}"), "{10, 20, 5}");
  EXPECT_EQ(tables[1].writes, 1);
  EXPECT_EQ(shown("{EVAL(FIELDBLOCK('other'), 1), EVAL(FIELDWBLOCK('amount', 9))}"), "{NIL, NIL}");
  EXPECT_THAT(log.take(), ElementsAre(306, 306));
}

}  // namespace
}  // namespace dv::test
