// FIELDPUT writes only a record that may be written as it stands: a record of the file, of a table that is not
// read-only, held exclusively or locked. Elsewhere it locks the record first where SET AUTOLOCK allows, appends one
// where SET AUTOAPPEND asks for that, or is refused with an error of its own, and the file keeps what it had.
#include "db/builtins/support/command_test.h"

namespace dv::test {
namespace {

class FieldWriteAccess : public CommandTest {
 protected:
  // Table t with two records, and table e with none, both closed.
  static void make_tables() {
    create("t", "{{'n', 'N', 2, 0}}");
    fill("{{1}, {2}}");
    create("e", "{{'n', 'N', 2, 0}}");
    call("dbcloseall");
  }
};

TEST_F(FieldWriteAccess, AFieldIsWrittenOnlyWhereTheRecordMayBe) {
  struct Case {
    const char* title;
    const char* put;  // opens t and writes
    const char* answer;
    std::vector<int> errors;
    const char* error_text;  // of the last error
    const char* rows;        // of t afterwards
  };
  constexpr const char* kShared = "DBUSEAREA(.T., , 't', , .T.), ";
  const std::string shared_unlocked = std::string(kShared) + "SET(39, -3), DBGOTOP(), FIELDPUT(1, 5)";
  const std::string shared_locked = std::string(kShared) + "SET(39, -3), DBGOTO(2), DBRLOCK(2), FIELDPUT(1, 5)";
  const std::string auto_locked = std::string(kShared) + "DBGOTOP(), FIELDPUT(1, 5)";
  const Case cases[] = {
      {"held exclusively", "DBUSEAREA(.T., , 't'), DBGOTO(2), FIELDPUT(1, 5)", "5", {}, "", "{1}{5}"},
      {"at the end of file",
       "DBUSEAREA(.T., , 't'), DBGOBOTTOM(), DBSKIP(), FIELDPUT(1, 5)",
       "NIL",
       {334},
       "DBFIDX:FieldPut();attempt to replace FIELD on EOF;area T;RTE 334 (Record wanted but eof)",
       "{1}{2}"},
      {"at the end of file, appending",
       "DBUSEAREA(.T., , 't'), SET(97, .T.), DBGOBOTTOM(), DBSKIP(), FIELDPUT(1, 5)",
       "5",
       {},
       "",
       "{1}{2}{5}"},
      {"in an empty table",
       "DBUSEAREA(.T., , 'e'), x := FIELDPUT(1, 5), DBCLOSEAREA(), DBUSEAREA(.T., , 't'), x",
       "NIL",
       {334},
       "DBFIDX:FieldPut();attempt to replace FIELD on EOF;area ALIAS_E;RTE 334 (Record wanted but eof)",
       "{1}{2}"},
      {"read-only",
       "DBUSEAREA(.T., , 't', , .F., .T.), DBGOTOP(), FIELDPUT(1, 5)",
       "NIL",
       {104},
       "DBFIDX:FieldPut();attempt to replace FIELD in read-only database;area T;RTE 104 (file write error)",
       "{1}{2}"},
      {"shared, locked", shared_locked.c_str(), "5", {}, "", "{1}{5}"},
      {"shared, locked automatically", auto_locked.c_str(), "5", {}, "", "{5}{2}"},
      {"shared without a lock",
       shared_unlocked.c_str(),
       "NIL",
       {325},
       "DBFIDX:FieldPut();attempt to replace FIELD without lock;record 1;area T;RTE 325 (DBF file or record not "
       "locked)",
       "{1}{2}"},
  };
  const std::string settings = run("{SET(39), SET(97)}");
  for (const Case& c : cases) {
    make_tables();
    EXPECT_EQ(run(c.put), c.answer) << c.title;
    run("s := " + settings + ", SET(39, s[1]), SET(97, s[2])");
    EXPECT_EQ(errors.last().description, c.error_text) << c.title;
    EXPECT_EQ(errors.take(), c.errors) << c.title;
    EXPECT_EQ(rows(), c.rows) << c.title;
    call("dbcloseall");
  }
}

// The error block of a text too long for its field empties the table, so that the part that fits has no record left to
// go into: that is an error of its own, and nothing is written.
TEST_F(FieldWriteAccess, ATextThatOutlivesItsRecordIsNotWritten) {
  make_tables();
  run("DBUSEAREA(.T., , 't'), DBGOTO(1), log := {}, old := ERRORBLOCK({|e| AADD(log, {e:gencode, RECNO(), LASTREC()}),"
      " IIF(LEN(log) == 1, DBOBJECT():zap(), NIL), .F.})");
  EXPECT_EQ(run("{FIELDPUT(1, 123), log}"), R"({NIL, {{205, 1, 2}, {334, 1, 0}}})");
  run("ERRORBLOCK(old)");
}

}  // namespace
}  // namespace dv::test
