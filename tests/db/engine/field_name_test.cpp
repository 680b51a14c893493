// A table's field names are names: one that a file brings is never run as an expression.
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

class FieldName : public TableTest {};

// COPY TO ... DELIMITED and APPEND FROM take each field's name for an expression when it holds an operator.
TEST_F(FieldName, AFieldNameThatIsNoNameIsRefusedAtTheOpen) {
  make("t", R"({{"AAAAAAAAAA","C",5,0}, {"n","N",3,0}})", R"({{"one", 1}})");
  const std::string table = read_file("t.dbf");
  const size_t name = table.find("AAAAAAAAAA");
  write_file("t.dbf", std::string(table).replace(name, 10, "1>__QUIT()"));
  constexpr int kWentOn = 3;
  const Outcome outcome = run_in_child([] {
    const ErrorLog log;
    const bool opened = use("t");
    call("__dbcopydelim", "out.txt", Value(), make_array());
    const bool refused = !opened && log.entries.size() >= 1 && log.entries[0].number == Err::wrong_dbf_version &&
                         log.entries[0].description.find("t.dbf;has a field named '1>__QUIT()'") != std::string::npos;
    return refused ? kWentOn : 0;
  });
  EXPECT_EQ(outcome.exit_code, kWentOn) << outcome.err;

  write_file("t.dbf", std::string(table).replace(name, 10, "ABC_9 \xC4\x00\x00\x00", 10));
  EXPECT_TRUE(use("t"));
  EXPECT_EQ(rows(), R"({"one", 1})");
}

}  // namespace
}  // namespace dv::test
