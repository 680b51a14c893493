// A C field's variable shows its text up to where its driver knows the record buffer's blanks to begin, and the rest
// of the field is blank, so that a search or a trim may stop there. Other values show none.
#include <gmock/gmock.h>

#include "db/builtins/support/command_test.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/ascirdd/text_table.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/engine/table/format.h"
#include "platform/fault_injection.h"

namespace dv::test {
namespace {

using KnownBlanks = CommandTest;

TEST_F(KnownBlanks, OfATableRecord) {
  ASSERT_EQ(run("DBCREATE('t', {{'n', 'N', 4, 1}, {'c', 'C', 20, 0}}), DBUSEAREA(.T., , 't'), DBAPPEND(),"
                " FIELDPUT(2, 'twenty characters!!!'), DBCLOSEAREA(), DBUSEAREA(.T., , 't'), FIELDGET(2)"),
            R"("twenty characters!!!")");
  const auto field = [](int number) { return table_of(call("dbobject")).papFields.at(number - 1); };
  EXPECT_EQ(text_before_known_blanks(field(2)), "twenty characters!!!");
  EXPECT_EQ(text_before_known_blanks(field(1)), std::nullopt);
  EXPECT_EQ(text_before_known_blanks(Value("twenty characters!!!")), std::nullopt);
  ASSERT_EQ(run("DBAPPEND(), FIELDPUT(2, 'ab  '), FIELDGET(2)"), R"("ab                  ")");
  EXPECT_EQ(text_before_known_blanks(field(2)), "ab");
  ASSERT_EQ(run("DBGOTOP(), FIELDGET(2)"), R"("twenty characters!!!")");
  EXPECT_EQ(text_before_known_blanks(field(2)), "twenty characters!!!");
}

// Each line, shorter or longer than the one before, is all that the reader's record holds.
TEST_F(KnownBlanks, OfALineOfAText) {
  write_file("in.txt", "a long line\nshort\n\nlast line, cut at twenty");
  const Value reader = snapshot(exp_eval("ASCIRDDNEW('in', {{'c', 'C', 20, 0}, {'n', 'N', 3, 0}}, '-SDF-')"));
  std::vector<std::string> shown;
  for (bool more = !get(reader, "eof").is_true(); more; more = send(reader, "skip").is_true()) {
    TextTable& text = TextTable::of(reader);
    const std::optional<std::string_view> known = text_before_known_blanks(text.field(1));
    ASSERT_TRUE(known);
    shown.emplace_back(*known);
    EXPECT_EQ(text_before_known_blanks(text.field(2)), std::nullopt);
  }
  send(reader, "close");
  EXPECT_THAT(shown, ::testing::ElementsAre("a long line", "short", "", "last line, cut at tw"));
}

// After each thing that changes the record buffer of a wide table, with fields of every kind around two wide C fields,
// every C field is blank after what its variable shows. A failed write, a second area of the same file that writes in
// between, ZAP and PACK among them.
class KnownBlanksOfAWideTable : public CommandTest {
 protected:
  static void expect_blanks_hold(const std::string& where) {
    DbfIdxState& table = table_of(call("dbobject"));
    for (size_t i = 0; i < table.fields.size(); ++i) {
      if (table.fields[i].type != FieldType::character) continue;
      const DVvar* field = table.papFields.at(i);
      const std::string whole(field->text());
      const std::optional<std::string_view> known = text_before_known_blanks(field);
      ASSERT_TRUE(known) << where << ", field " << i + 1;
      ASSERT_EQ(std::string(*known).append(whole.size() - known->size(), ' '), whole) << where << ", field " << i + 1;
    }
  }

  // Runs each step, and looks after each.
  static void run_steps(std::initializer_list<const char*> steps) {
    for (const char* step : steps) {
      run(step);
      ASSERT_NO_FATAL_FAILURE(expect_blanks_hold(step));
    }
  }

  static constexpr std::string_view kStructure =
      R"({{'n', 'N', 5, 0}, {'a', 'C', 1500, 0}, {'i', '4', 4, 0}, {'b', 'C', 1500, 0}, {'m', 'M', 10, 0},)"
      R"( {'l', 'L', 1, 0}, {'d', 'D', 8, 0}})";
};

TEST_F(KnownBlanksOfAWideTable, HoldAfterEveryChangeOfTheRecord) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    ASSERT_TRUE(call("dbcreate", shared ? "s" : "w", exp_eval(std::string(kStructure))).is_true());
    ASSERT_TRUE(call("dbusearea", true, Value(), shared ? "s" : "w", "one", shared).is_true());
    ASSERT_NO_FATAL_FAILURE(run_steps({
        "DBAPPEND(), FIELDPUT(2, REPLICATE('x', 1400)), FIELDPUT(4, 'short'), FIELDPUT(3, 7), DBUNLOCK()",
        "DBAPPEND(), FIELDPUT(4, REPLICATE('y', 1500)), FIELDPUT(5, 'memo'), DBUNLOCK()",
        "DBAPPEND(), DBUNLOCK()",
        "DBGOTO(1)",
        "DBSKIP()",
        "DBSKIP()",
        "DBGOTOP()",
        "DBGOBOTTOM()",
        "DBGOTO(1)",
        "DBRLOCK(), one->a := 'assigned', one->b := REPLICATE('z', 1499) + ' ', DBCOMMIT(), DBUNLOCK()",
        "DBRLOCK(), DBDELETE(), DBRECALL(), DBUNLOCK(), DBGOTO(2), DBGOTO(1)",
        "DBRLOCK(), FIELDPUT(2, ''), FIELDPUT(4, ''), DBUNLOCK(), DBGOTO(2), DBGOTO(1)",
        "DBGOTO(2), DBRLOCK(), FIELDPUT(6, .T.), FIELDPUT(7, DATE()), DBUNLOCK(), DBGOTO(1), DBGOTO(2)",
    }));
    if (shared) {
      // Another area of the same file writes record 3 at length, and this one reads it after.
      ASSERT_TRUE(call("dbusearea", true, Value(), "s", "two", true).is_true());
      run("DBGOTO(3), DBRLOCK(), FIELDPUT(2, REPLICATE('o', 1500)), FIELDPUT(4, 'other'), DBCOMMIT(), DBUNLOCK()");
      call("dbselectarea", "one");
      ASSERT_NO_FATAL_FAILURE(run_steps({"DBGOTO(3)", "DBGOTO(1)", "DBGOTO(3)", "DBRLOCK(), DBUNLOCK()"}));
      call("dbselectarea", "two");
      call("dbclosearea");
      call("dbselectarea", "one");
    }
    {
      // A write that fails, of a record that now holds more than before.
      run("DBGOTO(3), DBRLOCK()");
      const platform::FaultInjection fault(
          {.operations = platform::kWrites, .effect = platform::FaultEffect::fail_rest});
      run("FIELDPUT(4, REPLICATE('f', 1500)), DBCOMMIT()");
      ASSERT_NO_FATAL_FAILURE(expect_blanks_hold("the failed write"));
      run("DBUNLOCK()");
    }
    errors.take();
    ASSERT_NO_FATAL_FAILURE(run_steps({"DBGOTO(1)", "DBGOTO(3)"}));
    if (!shared) {
      ASSERT_NO_FATAL_FAILURE(run_steps({"DBGOTO(2), DBDELETE(), __DBPACK(), DBGOTOP()", "DBSKIP()",
                                         "DBOBJECT():zap(), DBAPPEND()", "FIELDPUT(2, 'after zap'), DBAPPEND()"}));
    }
    call("dbcloseall");
    for (const auto& entry : errors.entries) ADD_FAILURE() << entry.description;
    errors.take();
  }
}

}  // namespace
}  // namespace dv::test
