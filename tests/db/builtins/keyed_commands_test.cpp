// SORT, TOTAL, JOIN and UPDATE.
#include "db/builtins/support/command_test.h"
#include "platform/fault_injection.h"

namespace dv::test {
namespace {

class KeyedCommands : public CommandTest {
 protected:
  static constexpr const char* kStructure = R"({{"K", "C", 1, 0}, {"N", "N", 4, 0}})";

  static std::string rows_of(const std::string& file) {
    const Value area = call("select");
    call("dbusearea", true, Value(), file);
    const std::string shown = rows();
    call("dbclosearea");
    call("dbselectarea", area);
    return shown;
  }
};

TEST_F(KeyedCommands, SortOrdersByValueAndLeavesNothingBehind) {
  create("t", R"({{"K", "C", 1, 0}, {"N", "N", 5, 1}, {"D", "D", 8, 0}, {"M", "M", 10, 0}, {"V", "V", 10, 0}})");
  fill(R"({{"b", -2, CTOD("01/01/2020"), "1"}, {"A", -10, CTOD("12/31/1999"), "2"}, {"B", 3.5, CTOD("06/01/2010"), "3"},
           {"a", -2, CTOD("01/02/2020"), "4", "v"}})");
  run("SET(10, .T.)");
  const std::pair<const char*, const char*> sorts[] = {
      {R"({"n"})", "2143"},
      {R"({"n/D"})", "3142"},
      {R"({"k"})", "2341"},
      {R"({"k/c", "n/d"})", "4231"},
      {R"({"k/DC", "n"})", "1324"},
      {R"({"d/A"})", "2314"},
      {R"({"d/D"}, {|| n < 0})", "412"},
  };
  for (const auto& [arguments, order] : sorts) {
    ASSERT_EQ(run(format("__DBSORT('s', %s)", arguments)), ".T.") << arguments;
    run("DBUSEAREA(.T., NIL, 's'), seen := '', DBEVAL({|| seen += FIELDGET(4)}), DBCLOSEAREA(), DBSELECTAREA('t')");
    EXPECT_EQ(variable("seen").text(), order) << arguments;
  }
  EXPECT_EQ(run("DBOBJECT():sort('t', {'n'})"), ".F.");
  EXPECT_EQ(run("__DBSORT('u', {'m'})"), ".F.");
  errors.take();
  EXPECT_EQ(run("ALIAS()"), R"("T")");
  EXPECT_EQ(file_names(), (std::vector<std::string>{"s.dbf", "s.dbt", "s.dbv", "t.dbf", "t.dbt", "t.dbv"}));
}

TEST_F(KeyedCommands, TotalAddsUpRuns) {
  create("t", kStructure);
  fill(R"({{"a", 1}, {"a", -2}, {"b", 3}, {"b", 4}, {"a", 5}})");
  const std::pair<const char*, const char*> scopes[] = {
      {"NIL", R"({"a", -1}{"b", 7}{"a", 5})"},  {"{|| n > 0 .AND. k = 'a'}", R"({"a", 6})"},
      {"NIL, {|| k = 'b'}", R"({"b", 7})"},     {"NIL, NIL, 2", R"({"a", -2}{"b", 3})"},
      {"{|| .F.}, NIL, NIL, 4", R"({"b", 4})"}, {"NIL, NIL, NIL, NIL, .T.", R"({"a", -2}{"b", 7}{"a", 5})"},
  };
  for (const auto& [scope, totals] : scopes) {
    ASSERT_EQ(run(format("DBGOTO(2), __DBTOTAL(' s ', {|| k}, {'n', 'k'}, %s)", scope)), ".T.") << scope;
    EXPECT_EQ(rows_of("s"), totals) << scope;
  }
  EXPECT_EQ(run("DBCREATEINDEX('k', 'k') .AND. DBOBJECT():total('s', 'k', {'n'})"), ".T.");
  EXPECT_EQ(rows_of("s"), R"({"a", 4}{"b", 7})");
  EXPECT_EQ(run("__DBTOTAL('', {|| k}) .OR. __DBTOTAL('s', 'k')"), ".F.");
  EXPECT_EQ(errors.take(), (std::vector{312, 312}));
  EXPECT_EQ(run("__DBTOTAL('no/such', {|| k})"), ".F.");
  EXPECT_FALSE(errors.take().empty());
}

TEST_F(KeyedCommands, JoinPairsRecords) {
  create("other", R"({{"K", "C", 1, 0}, {"TEXT", "C", 3, 0}})");
  fill(R"({{"a", "one"}, {"c", "two"}, {"a", "six"}})");
  create("t", kStructure);
  fill(R"({{"c", 1}, {"b", 2}, {"a", 3}})");
  ASSERT_EQ(run("__DBJOIN('other', 'j', {'other->text', 'none', 't->n'}, {|| k == t->k})"), ".T.");
  EXPECT_EQ(run("{ALIAS(), EOF()}"), R"({"T", .T.})");
  EXPECT_EQ(rows_of("j"), R"({"two", 1}{"one", 3}{"six", 3})");
  ASSERT_EQ(run("DBOBJECT():join('other', 'j', NIL, 'text = \"two\"')"), ".T.");
  EXPECT_EQ(rows_of("j"), rows());
  EXPECT_EQ(run("__DBJOIN('none', 'j')"), ".F.");
  EXPECT_EQ(errors.take(), std::vector{322});
}

// When the new table cannot take the old one's place, the old one must not receive the results.
TEST_F(KeyedCommands, TotalAndJoinStopWhenTheirTableCannotBeCreated) {
  create("t", kStructure);
  fill(R"({{"a", 1}, {"b", 2}})");
  run("__DBCOPY('old'), __DBCOPY('other'), DBUSEAREA(.T., , 'other'), DBSELECTAREA('t')");
  for (const char* command : {"__DBTOTAL('old', {|| k})", "__DBJOIN('other', 'old', {'k', 'n'}, {|| .T.})"}) {
    {
      const platform::FaultInjection fault({.operations = platform::kRenames});
      EXPECT_EQ(run(command), ".F.") << command;
      EXPECT_TRUE(fault.struck()) << command;
    }
    EXPECT_FALSE(errors.take().empty()) << command;
    EXPECT_EQ(rows_of("old"), R"({"a", 1}{"b", 2})") << command;
    EXPECT_EQ(run("ALIAS()"), R"("T")") << command;
  }
}

TEST_F(KeyedCommands, UpdateMatchesKeysInBothModes) {
  create("src", kStructure);
  fill(R"({{"a", 1}, {"b", 2}, {"c", 3}, {"c", 4}, {"e", 5}})");
  create("t", kStructure);
  fill(R"({{"a", 10}, {"c", 30}, {"d", 40}})");
  const auto update = [](const char* random, const char* append = "NIL") {
    return run(format("__DBUPDATE(' Src', {|| k}, %s, {|| FIELDPUT(2, n + src->n)}, %s)", random, append));
  };
  EXPECT_EQ(update(".T."), "-2");
  EXPECT_EQ(update(".F."), "3");
  EXPECT_EQ(rows(), R"({"a", 11}{"c", 37}{"d", 40})");
  run("DBCREATEINDEX('k', 'k')");
  EXPECT_EQ(update(".T."), "3");
  EXPECT_EQ(update(".F.", "{|| FIELDPUT(1, src->k)}"), "5");
  EXPECT_EQ(rows(), R"({"a", 13}{"b", 2}{"c", 51}{"d", 40}{"e", 5})");
  send(call("dbobject"), "zap");
  EXPECT_EQ(update(".T."), "0");
  EXPECT_EQ(update(".T.", "{|| FIELDPUT(1, src->k)}"), "5");
  EXPECT_EQ(rows(), R"({"a", 1}{"b", 2}{"c", 7}{"e", 5})");
  EXPECT_EQ(run("DBOBJECT():update('t', 'k', .F., {|| 1})"), ".F.");
  EXPECT_EQ(errors.take(), std::vector{322});
}

}  // namespace
}  // namespace dv::test
