// FIELDGET, FIELDPUT, EOF, DBSKIP, DBAPPEND and DBDELETE, fields read by their names, and the records that APPEND FROM
// a text file adds, which record loops ask for every record, reach the driver's members by a short way when the driver
// is a plain dbfidx. A subclass still gets every message, and the answers, the errors and the records are the same
// either way.
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "core/author/expression.h"
#include "core/memory/allocator.h"
#include "core/memory/diagnosis.h"
#include "core/memory/sanitizer.h"
#include "core/trace/trace.h"
#include "core/value/lifetime.h"
#include "db/builtins/current_table.h"
#include "db/builtins/support/command_test.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/task.h"
#include "support/files.h"
#include "support/general_way.h"

namespace dv::test {
namespace {

// A driver that answers the messages itself.
DV_CLASS(_Stubborndbf, stubborndbfnew) {
  c.parent("dbfidx")
      .method("fieldget", answers("overridden"))
      .method("fieldput", answers("kept aside"))
      .method("append", answers(false))
      .method("delete", answers("refused"))
      .method("quickfieldget", answers("by name"))
      .method("quickfieldput", answers("stored aside"))
      .method("skip", answers(7))
      .access("eof", answers(true));
}

// The lRaw of the reads by name that reached _Rawdbf, each run of equal ones once.
std::string raw_flags;

// A driver that reads by name as its parent does, noting lRaw.
DV_CLASS(_Rawdbf, rawdbfnew) {
  c.parent("dbfidx").method("quickfieldget", [](Method& m) {
    const std::string flag = show(m.param(2)) + " ";
    if (!raw_flags.ends_with(flag)) raw_flags += flag;
    return m.inherited();
  });
}

class RecordLoop : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(run("DBCREATE('t', {{'n', 'N', 4, 1}, {'c', 'C', 20, 0}})"), ".T.");
    ASSERT_EQ(run("DBUSEAREA(.T., , 't'), DBAPPEND(), FIELDPUT(1, 2.5), FIELDPUT(2, 'twenty characters!!!'),"
                  " DBAPPEND(), FIELDPUT(1, -1), DBCLOSEAREA()"),
              ".T.");
  }

  // What `answers` gives, and again with a trace on, so that the messages take the general way. The errors that they
  // raise are let go.
  void expect_answers_alike(const std::function<std::string()>& answers, const char* expected) {
    EXPECT_EQ(answers(), expected);
    errors.take();
    const GeneralWay traced;
    EXPECT_EQ(answers(), expected);
    errors.take();
  }

  // A loop over the table as programs write it, with what each step answered.
  static std::string loop_answers() {
    return run(
        "a := {}, DBGOTOP(), AADD(a, {EOF(), FIELDGET(1), FIELDGET('C'), FIELDGET(3), DBSKIP(), RECNO()}),"
        " AADD(a, {EOF(), FIELDGET(1), FIELDGET(2), DBSKIP(), EOF(), DBSKIP(), EOF(), DBSKIP(-5), RECNO()}), a");
  }

  // What the expressions answered on a new table of that name, the errors they raised and the records they left.
  using Writes = std::tuple<std::string, std::vector<int>, std::string>;

  // On a table "short", and again on a table "general" with a trace on, so that the messages take the general way.
  void expect_writes_alike(std::string_view structure,
                           const std::function<std::string(const std::string& table)>& expressions,
                           const Writes& expected) {
    const auto writes = [&](const std::string& table) -> Writes {
      create(table, structure);
      const std::string answers = run(expressions(table));
      return {answers, errors.take(), rows()};
    };
    EXPECT_EQ(writes("short"), expected);
    const GeneralWay traced;
    EXPECT_EQ(writes("general"), expected);
  }
};

// Each fast layer runs in place while nobody looks on, and steps aside while the general way does: the layers of the
// records and the blocks, those of a task and those that the built-ins of a record loop call in place of a message.
// Where AddressSanitizer looks on, no block or record waits to be taken again.
TEST_F(RecordLoop, EveryFastLayerStepsAsideForTheGeneralWay) {
  ASSERT_EQ(run("DBUSEAREA(.T., , 't')"), ".T.");
  const PresentDriver driver(*current_area->driverObject);
  struct Case {
    const char* layer;
    std::function<bool()> runs_in_place;
    bool reuses = false;  // memory that waits to be taken again
  };
  const Case cases[] = {
      {"a block taken from those that wait",
       [] {
         Mfree(Mmalloc(40, "a test"));
         void* const block = memory::take_waiting(40);
         if (block) Mfree(block);
         return block != nullptr;
       },
       true},
      {"a block that goes to wait",
       [] {
         void* const block = Mmalloc(40, "a test");
         if (memory::keep_waiting(block)) return true;
         Mfree(block);
         return false;
       },
       true},
      {"a pooled temporary", [] { return pooled_integer(5) != nullptr; }, true},
      {"a temporary back to the pool", [] { return recycling_at_once(); }, true},
      {"a C++ number compared", [] { return !Compared<int>::shows_records(); }},
      {"a task", [&] { return task_is_unseen(table_of(driver)); }},
      {"a member in place of a message",
       [] { return direct_member(*current_area, &CommonDriverMembers::skip) != nullptr; }},
      {"a member in place of a built-in",
       [] { return static_cast<bool>(current_direct_call(&CommonDriverMembers::fieldget_in_place)); }},
      {"a field read", [&] { return common_driver_members.fieldget_in_place(driver, 1) != nullptr; }},
      {"a field written", [&] { return common_driver_members.fieldput_in_place(driver, 1, 2.5) != nullptr; }},
      // The table is exclusive, and an append the general way leaves room for the next one where the file ends.
      {"an append",
       [&] {
         run("DBAPPEND()");
         return common_driver_members.append_at_once(driver);
       }},
      {"a step", [&] { return common_driver_members.step_at_once(driver, 1) != nullptr; }},
  };
  for (const Case& c : cases) {
    for (const bool general : {false, true}) {
      std::optional<GeneralWay> way;
      if (general) way.emplace();
      run("DBGOTOP(), FIELDGET(2)");  // which reads the record into the buffer
      const TemporaryScope temporaries;
      const bool in_place = c.runs_in_place();
      if (!(c.reuses && kUnderAddressSanitizer)) {
        EXPECT_EQ(in_place, !general) << c.layer;
      }
    }
  }
  EXPECT_EQ(run("{FIELDGET(1), RECNO()}"), "{2.5, 1}");
  EXPECT_EQ(errors.take(), std::vector<int>{});
}

TEST_F(RecordLoop, AnswersAlikeWithAndWithoutTheShortWay) {
  constexpr const char* kExpected =
      R"({{.F., 2.5, "twenty characters!!!", NIL, 1, 2}, {.F., -1, "                    ", 1, .T., 0, .T., -3, 1}})";
  ASSERT_EQ(run("DBUSEAREA(.T., , 't')"), ".T.");
  expect_answers_alike(loop_answers, kExpected);  // FIELDGET(3) names no field
}

// A field named by a number with a fraction, by a name with blanks around it, and by values that name no field, also
// on a table that was closed.
TEST_F(RecordLoop, NamesFieldsAlikeWithAndWithoutTheShortWay) {
  ASSERT_EQ(run("DBUSEAREA(.T., , 't')"), ".T.");
  expect_answers_alike(
      [] {
        return run(
            "DBGOTOP(), {FIELDGET(1.9), FIELDGET(' c '), FIELDGET(0), FIELDGET(-1), FIELDGET(.T.),"
            " FIELDGET(3), FIELDGET('x'), FIELDGET(2 ^ 40), DBSKIP(1.5), FIELDGET(1), DBSKIP(0), RECNO()}");
      },
      R"({2.5, "twenty characters!!!", NIL, NIL, NIL, NIL, NIL, NIL, 1, -1, 0, 2})");
}

// Each kind of field, a value too long for its field, a value of the wrong type and a field that is not there.
TEST_F(RecordLoop, WritesAlikeWithAndWithoutTheShortWay) {
  expect_writes_alike(
      "{{'n', 'N', 6, 2}, {'c', 'C', 5, 0}, {'d', 'D', 8, 0}, {'l', 'L', 1, 0}}",
      [](const std::string&) {
        return "a := {}, AADD(a, {DBAPPEND(), FIELDPUT(1, 12.345), FIELDPUT('C', 'longer'), FIELDPUT(3, "
               "CTOD('02/29/24')),"
               " FIELDPUT(4, .T.), NETERR()}), AADD(a, {DBAPPEND(.F.), FIELDPUT(2, 7), FIELDPUT(5, 'x'),"
               " FIELDPUT(1, -1234.5), FIELDPUT('d', CTOD('')), LASTREC()}), a";
      },
      {R"({{.T., 12.35, "longe", d:20240229, .T., .F.}, {.T., NIL, NIL, 0, d:        , 2}})",
       {205, 201, 205},
       R"({12.35, "longe", d:20240229, .T.}{0, "", d:        , .F.})"});
}

// A field put of every type: those that are written in place, and those that write a file, raise an error or have an
// error block ask the task for its name meanwhile; a blank text, a date of every kind and a number at its widest.
TEST_F(RecordLoop, PutsEveryTypeOfFieldAlikeWithAndWithoutTheShortWay) {
  expect_writes_alike(
      "{{'c', 'C', 5, 0}, {'n', 'N', 7, 2}, {'f', 'F', 9, 3}, {'d', 'D', 8, 0}, {'l', 'L', 1, 0}, {'m', 'M', 10, 0},"
      " {'v', 'V', 10, 0}, {'i', '2', 2, 0}, {'j', '4', 4, 0}, {'b', '8', 8, 0}}",
      [](const std::string&) {
        return "o := DBOBJECT(), names := {}, DBAPPEND(),"
               " a := {FIELDPUT(1, 'ab   '), FIELDPUT(1, 'abcde   '), FIELDPUT(1, ''), FIELDPUT(2, 1.255),"
               " FIELDPUT(2, -999.99), FIELDPUT(2, -0.001), FIELDPUT(2, .T.), FIELDPUT(3, -0.5), FIELDPUT(4, CTOD('')),"
               " FIELDPUT(4, CTOD('12/31/99')), FIELDPUT(4, CTOD('') + 1),"
               " FIELDPUT(4, CTOD('') + 3652060), FIELDPUT(4, CTOD('') + 3652059), FIELDPUT(5, .T.), FIELDPUT(6, "
               "'memo'),"
               " FIELDPUT(7, 'var'), FIELDPUT(8, 7), FIELDPUT(9, -70000), FIELDPUT(10, 0.125), FIELDPUT(11, 1),"
               " FIELDPUT('L', 'x'), FIELDPUT(1, 'abcdef')},"
               " old := ERRORBLOCK({|e| AADD(names, o:procname())}), AADD(a, FIELDPUT(2, 123456.7)), ERRORBLOCK(old),"
               " {a, names}";
      },
      {R"({{"ab   ", "abcde", "     ", 1.25, -999.99, 0, 1, -0.5, d:        , d:19991231, d:00010101, d:        ,)"
       R"( d:99991231, .T., "memo", "var", 7, -70000, 0.125, NIL, NIL, "abcde", 0}, {"ERROR"}})",
       {201, 205},
       R"({"abcde", 0, -0.5, d:99991231, .T., "memo", "var", 7, -70000, 0.125})"});
}

// Field puts that the table refuses or that come to nothing, and those around them: on a shared table while another
// area of the program holds the record's lock and then under a lock of its own, on a read-only table and at EOF; of
// days before the first of year 1, with options, and of a value of another type than the field's.
TEST_F(RecordLoop, PutsThatTheTableRefusesAlikeWithAndWithoutTheShortWay) {
  expect_writes_alike(
      "{{'n', 'N', 5, 1}, {'c', 'C', 3, 0}, {'d', 'D', 8, 0}}",
      [](const std::string& table) {
        const std::string use = "DBUSEAREA(.T., , '" + table + "'";
        return "DBAPPEND(), DBAPPEND(), DBCLOSEAREA(), " + use + ", 'one', .T.), " + use +
               ", 'two', .T.), two->(DBGOTOP(), RLOCK()), SELECT('one'), DBGOTOP(),"
               " a := {FIELDPUT(1, 1), FIELDPUT(2, 'x')}, two->(DBUNLOCK()), RLOCK(),"
               " AADD(a, {FIELDPUT(1, 2), FIELDPUT(2, 'abc', 'Z'), FIELDPUT(3, CTOD('') - 1),"
               " FIELDPUT(3, CTOD('') - 800000), FIELDPUT(1, 'x'), FIELDPUT(2, 3), FIELDPUT(3, .T.),"
               " FIELDPUT(1, CTOD(''))}), DBUNLOCK(), DBGOTO(3), AADD(a, {EOF(), FIELDPUT(1, 4)}), DBCLOSEALL(), " +
               use + ", , .F., .T.), DBGOTOP(), AADD(a, FIELDPUT(1, 5)), DBCLOSEAREA(), " + use + "), a";
      },
      {R"({1, "x  ", {2, "abc", d:        , d:        , NIL, NIL, NIL, NIL}, {.T., NIL}, NIL})",
       {201, 201, 201, 201, 334, 104},
       R"({2, "abc", d:        }{0, "", d:        })"});
}

// Assignments to fields by name, of each kind, too long and of the wrong type.
TEST_F(RecordLoop, AssignsFieldsByNameAlikeWithAndWithoutTheShortWay) {
  expect_writes_alike(
      "{{'n', 'N', 6, 2}, {'c', 'C', 5, 0}, {'d', 'D', 8, 0}}",
      [](const std::string&) {
        return "DBAPPEND(), {FIELD->n := 12.345, FIELD->c := 'longer', FIELD->d := CTOD('02/29/24'), FIELD->c := 7}";
      },
      {R"({12.35, "longe", d:20240229, "longe"})", {205, 201}, R"({12.35, "longe", d:20240229})"});
}

// BLOCKDONE closes the table at the end of a write and of an append, or opens it again elsewhere in the area, and an
// error block closes it on an overflow: the answers, the events, the errors and the records stay those of the message.
TEST_F(RecordLoop, WritesAlikeWhenABlockTakesTheTableAway) {
  expect_writes_alike(
      "{{'n', 'N', 4, 1}, {'c', 'C', 5, 0}}",
      [](const std::string& table) {
        return "f := '" + table +
               "', log := {}, done := {|d, t, a, i, k, r, s| AADD(log, {t, s, RECNO()}), DBCLOSEAREA()},"
               " DBAPPEND(), DBOBJECT():blockdone(done), AADD(log, {FIELDPUT(1, 5), USED()}),"
               " DBUSEAREA(.F., , f), DBOBJECT():blockdone(done), AADD(log, {DBAPPEND(.F.), USED(), NETERR()}),"
               " DBUSEAREA(.F., , f), DBOBJECT():blockdone({|| DBCLOSEAREA(), DBUSEAREA(.F., , f), DBGOTOP()}),"
               " AADD(log, {FIELDPUT(2, 'abc'), RECNO(), FIELDGET(2)}), DBOBJECT():blockdone(NIL), DBGOBOTTOM(),"
               " old := ERRORBLOCK({|e| AADD(log, e:gencode), DBCLOSEAREA()}), AADD(log, {FIELDPUT(1, 1234.5), "
               "USED()}),"
               " AADD(log, {FIELDPUT(1, 1), DBAPPEND(), NETERR()}), ERRORBLOCK(old), DBUSEAREA(.F., , f), log";
      },
      {R"({{"FIELDPUT", 1001, 1}, {NIL, .F.}, {"APPEND", 1001, 2}, {.T., .F., .T.}, {NIL, 1, "abc  "},)"
       R"( 205, {NIL, .F.}, 322, {NIL, .F., .T.}})",
       {},
       R"({5, "abc"}{0, ""})"});
}

// The kinds of the lines that the allocation log writes while `body` runs: MV for a record made, FV for one given
// back. Each line begins with an address and a sequence number.
std::string allocation_log_of(const std::function<void()>& body) {
  std::FILE* const log = std::tmpfile();
  start_diagnosis(0, "M", log);
  body();
  start_diagnosis(0, "", nullptr);
  std::rewind(log);
  std::string kinds;
  for (char line[512]; std::fgets(line, sizeof line, log);) {
    std::istringstream words(line);
    std::string address, sequence, kind;
    words >> address >> sequence >> kind;
    kinds += (kinds.empty() ? "" : " ") + kind;
  }
  std::fclose(log);
  return kinds;
}

// While the allocation log looks on, the built-ins of a record loop make and give back the records that they always
// did: EOF() none, as it reads the flag without a message.
TEST_F(RecordLoop, TheAllocationLogSeesTheRecordsItAlwaysSaw) {
  ASSERT_EQ(run("DBUSEAREA(.T., , 't'), DBGOTOP(), .T."), ".T.");
  const struct {
    const char* expression;
    const char* logged;
  } cases[] = {
      {"EOF()", ""},
      {"DBSKIP()", "MV"},
      {"DBSKIP(0)", "MV MV FV"},
      {"FIELDGET(1)", "MV MV FV"},
      {"FIELDPUT(1, 3)", "MV MV MV FV FV"},
  };
  for (const auto& c : cases) {
    run("DBGOTOP()");
    EXPECT_EQ(allocation_log_of([&] { run(c.expression); }), c.logged) << c.expression;
  }
}

// By call() from C++, each answer is the only temporary that the call leaves, and a value of its own, which the caller
// keeps past the next DBSKIP and which no assignment to it writes to the field; the same the general way.
TEST_F(RecordLoop, CallsFromCppAnswerValuesOfTheirOwn) {
  ASSERT_EQ(run("DBUSEAREA(.T., , 't')"), ".T.");
  for (const bool traced : {false, true}) {
    std::optional<GeneralWay> general;
    if (traced) general.emplace();
    const TemporaryScope temporaries;
    call("dbgotop");
    const int mark = tmpvar_cnt;
    const Value eof = call("eof");
    EXPECT_EQ(tmpvar_cnt, mark);
    const Value text = call("fieldget", 2);
    EXPECT_EQ(tmpvar_cnt, mark + 1);
    const Value number = call("fieldget", 1);
    EXPECT_EQ(tmpvar_cnt, mark + 2);
    EXPECT_EQ(call("dbskip").integer(), 1);
    EXPECT_EQ(tmpvar_cnt, mark + 3);
    EXPECT_EQ(show(call("fieldget", 2)), R"("                    ")");
    Var place(text);
    place = "x";
    EXPECT_EQ(show(array_of(eof, text, number)), R"({.F., "x", 2.5})") << "traced " << traced;
    EXPECT_EQ(call("dbskip", -1).integer(), -1);
    EXPECT_EQ(show(call("fieldget", 2)), R"("twenty characters!!!")");
  }
}

// FIELDGET and DBSKIP are tasks that BLOCKSTART and BLOCKDONE are told of, with their names shown while they run, a
// read of a field that is not there failing; with no block set they answer the same without the bookkeeping.
TEST_F(RecordLoop, ReadsAndSkipsAreTasksAlikeWithAndWithoutTheShortWay) {
  const auto answers = [] {
    return run(
        "o := DBOBJECT(), names := o:task(), log := {}, DBGOTOP(), o:blockstart({|d, t| AADD(log, {t, names[1]})}),"
        " o:blockdone({|d, t, a, i, k, r, s| AADD(log, s)}), x := {FIELDGET(1), DBSKIP(), FIELDGET('c'), FIELDGET(3)},"
        " o:blockstart(NIL), o:blockdone(NIL), y := {FIELDGET(1), DBSKIP(-1), FIELDGET(1), DBSKIP(2), EOF()},"
        " {x, y, log, LEN(names), o:procname()}");
  };
  constexpr const char* kExpected =
      R"({{2.5, 1, "                    ", NIL}, {-1, -1, 2.5, 2, .T.},)"
      R"( {{"FIELDGET", "FIELDGET"}, 1001, {"SKIP", "SKIP"}, 1001, {"FIELDGET", "FIELDGET"}, 1001,)"
      R"( {"FIELDGET", "FIELDGET"}, 1003}, 0, ""})";
  ASSERT_EQ(run("DBUSEAREA(.T., , 't')"), ".T.");
  expect_answers_alike(answers, kExpected);  // FIELDGET(3) names no field
}

// A field of every type read by its number and by its name, a record at a time as a loop steps and within DBEVAL: on
// an exclusive table whose records come from memory, under SET DELETED and a filter, and on a shared one whose record
// another area writes meanwhile, which the buffer keeps until the step of 0 reads it again.
TEST_F(RecordLoop, ReadsEveryTypeOfFieldAlikeWithAndWithoutTheShortWay) {
  ASSERT_EQ(run("DBCREATE('all', {{'c', 'C', 5, 0}, {'n', 'N', 7, 2}, {'f', 'F', 9, 3}, {'d', 'D', 8, 0},"
                " {'l', 'L', 1, 0}, {'m', 'M', 10, 0}, {'v', 'V', 10, 0}, {'i', '2', 2, 0}, {'j', '4', 4, 0},"
                " {'b', '8', 8, 0}}), DBUSEAREA(.T., , 'all')"),
            ".T.");
  for (const char* record : {"'ab', 1.25, -0.5, CTOD('02/29/24'), .T., 'memo', 'var', 7, -70000, 0.125",
                             "'cd', -3, 100000, CTOD(''), .F., '', 'x', 0, 1, -2",
                             "'ef', 0, 0, CTOD('01/01/00'), .T., REPLICATE('m', 600), '', 65535, 0, 12345678.125"}) {
    ASSERT_EQ(run(std::string("w := {") + record + "}, DBAPPEND(), AEVAL(w, {|x, i| FIELDPUT(i, x)}), LEN(w)"), "10");
  }
  ASSERT_EQ(run("DBGOTO(2), DBDELETE(), DBCLOSEAREA()"), ".T.");
  const auto answers = [] {
    const char* const loop =
        "a := {}, DBGOTOP(), AEVAL({1, 2, 3, 4}, {|| AADD(a, {RECNO(), EOF(), FIELDGET(1), FIELDGET(2), FIELDGET(3),"
        " FIELDGET(4), FIELDGET(5), FIELDGET(6), FIELDGET(7), FIELDGET(8), FIELDGET(9), FIELDGET(10), FIELDGET('B'),"
        " c, n, f, d, l, m, v, i, j, b, DBSKIP()})}), a";
    std::string all = run(std::string("DBUSEAREA(.T., , 'all'), ") + loop);
    all += run("rows := {}, DBEVAL({|| AADD(rows, {RECNO(), c, n, f, d, l, m, v, i, j, b})}, {|| l .OR. n < 1}), rows");
    all += run(std::string("SET(11, .T.), ") + loop + ", SET(11, .F.), a");
    all += run(std::string("DBOBJECT():setfilter({|| n >= 0}), ") + loop + ", DBOBJECT():setfilter(), a");
    all += run(
        "DBCLOSEAREA(), DBUSEAREA(.T., , 'all', 'one', .T.), DBUSEAREA(.T., , 'all', 'two', .T.), one->(DBGOTOP()),"
        " x := {one->(FIELDGET(1)), one->(FIELDGET(2))}, two->(RLOCK()), two->(FIELDPUT(1, 'new')),"
        " two->(FIELDPUT(2, 9)), two->(DBCOMMIT()), two->(DBUNLOCK()), SELECT('one'),"
        " {x, FIELDGET(1), FIELDGET(2), c, DBSKIP(0), FIELDGET(1), FIELDGET(2), n, DBSKIP(), FIELDGET(1), DBSKIP(-1),"
        " FIELDGET(1), two->(DBGOTOP(), RLOCK(), FIELDPUT(1, 'ab'), FIELDPUT(2, 1.25), DBUNLOCK())}");
    run("DBCLOSEALL()");
    return all;
  };
  const std::string quick = answers();
  EXPECT_EQ(errors.take(), std::vector<int>{});
  const GeneralWay traced;
  EXPECT_EQ(answers(), quick);
  EXPECT_EQ(errors.take(), std::vector<int>{});
}

// Fields by name, in a condition of DBEVAL and outside it, with the tasks that BLOCKSTART and BLOCKDONE are told of:
// a read is a task of its own, but not within another.
TEST_F(RecordLoop, ReadsFieldsByNameAlikeWithAndWithoutTheShortWay) {
  const auto answers = [] {
    return run(
        "o := DBOBJECT(), log := {}, o:blockstart({|d, t| AADD(log, t)}), o:blockdone({|d, t, a, i, k, r, s| AADD(log,"
        " s)}), DBGOTOP(), log := {}, x := {n, c}, s := 0, DBEVAL({|| s += n}, {|| c = 'tw'}), o:blockstart(NIL),"
        " o:blockdone(NIL), {x, s, log}");
  };
  constexpr const char* kExpected =
      R"({{2.5, "twenty characters!!!"}, 2.5, {"QUICKFIELDGET", 1001, "QUICKFIELDGET", 1001, "EVAL", "GOTOP", 1001, 1001}})";
  ASSERT_EQ(run("DBUSEAREA(.T., , 't')"), ".T.");
  EXPECT_EQ(answers(), kExpected);
  const GeneralWay traced;
  EXPECT_EQ(answers(), kExpected);
}

// A condition and a step read the fields of the record in the buffer again: converted from the table's code page,
// after a write, from another area by alias and by selecting it, and again after this area is selected back.
TEST_F(RecordLoop, ReadsFieldsOfTheBufferedRecordAgainAlikeWithAndWithoutTheShortWay) {
  const auto answers = [](const std::string& table) {
    const std::string other = table + "o";
    run("SET(72, .T.), DBCREATE('" + other + "', {{'c', 'C', 3, 0}}), DBUSEAREA(.T., , '" + other +
        "'), DBAPPEND(), FIELDPUT(1, 'oth'), DBCREATE('" + table +
        "', {{'n', 'N', 5, 2}, {'c', 'C', 4, 0}}), DBUSEAREA(.T., , '" + table +
        "'), DBAPPEND(), FIELDPUT(1, 1.5), FIELDPUT(2, 'caf' + CHR(233)), DBAPPEND(), FIELDPUT(1, -2.25),"
        " FIELDPUT(2, 'two'), DBAPPEND(), FIELDPUT(1, 3)");
    return run("a := {}, DBEVAL({|| AADD(a, {n, c, n, c, " + other + "->c, (DBSELECTAREA('" + other +
               "'), c), (DBSELECTAREA('" + table +
               "'), c), FIELDPUT(2, 'new'), c, n})}, {|| c = c .AND. n < 3 .AND. n = n}), SET(72, .F.), {a, c}");
  };
  constexpr const char* kExpected =
      R"({{{1.5, "caf\xE9", 1.5, "caf\xE9", "oth", "oth", "caf\xE9", "new ", "new ", 1.5},)"
      R"( {-2.25, "two ", -2.25, "two ", "oth", "oth", "two ", "new ", "new ", -2.25}}, "    "})";
  ASSERT_EQ(answers("short"), kExpected);
  const GeneralWay traced;
  EXPECT_EQ(answers("general"), kExpected);
}

// FIELDPUT of a value of every type into a field of every kind answers, stores and reports alike with and without the
// short way: the two ask one list of the types that a field takes.
TEST_F(RecordLoop, StoresAValueOfEveryTypeAlikeWithAndWithoutTheShortWay) {
  const auto answers = [](const std::string& table) {
    run("DBCREATE('" + table +
        "', {{'c', 'C', 6, 0}, {'n', 'N', 8, 2}, {'d', 'D', 8, 0}, {'l', 'L', 1, 0}, {'m', 'M', 10, 0},"
        " {'v', 'V', 10, 0}, {'b', '4', 4, 0}}), DBUSEAREA(.T., , '" +
        table + "'), DBAPPEND()");
    return run(
        "x := {}, a := {}, old := ERRORBLOCK({|e| AADD(x, e:gencode), .F.}),"
        " vs := {'abc', REPLICATE('y', 30), 2.5, 7, -3, .T., CTOD('01/02/2024'), {}, {|| 1}, NIL, SAVESCREEN(0, 0, 0, "
        "1)},"
        " AEVAL(ARRAY(FCOUNT() * LEN(vs)), {|u, k| AADD(a, {FIELDPUT((k - 1) % FCOUNT() + 1,"
        " vs[INT((k - 1) / FCOUNT()) + 1]), FIELDGET((k - 1) % FCOUNT() + 1)})}), ERRORBLOCK(old), {a, x}");
  };
  const std::string expected = answers("short");
  EXPECT_NE(expected.find(R"("abc   ")"), std::string::npos) << expected;
  const GeneralWay traced;
  EXPECT_EQ(answers("general"), expected);
}

// A read by name that is a task of its own, whose BLOCKDONE closes the table, and a read in a condition of DBEVAL that
// fails on a cut file, whose error block closes it: neither the driver nor the table may go before the read is over.
TEST_F(RecordLoop, ReadsAFieldByNameAlikeWhenABlockTakesTheTableAway) {
  const auto answers = [](const std::string& cut) {
    const std::string closed_by_task =
        run("DBUSEAREA(.T., , 't'), DBGOTOP(), DBOBJECT():blockdone({|| DBCLOSEAREA()}), x := {n, USED()}, x");
    run("DBCREATE('" + cut + "', {{'n', 'N', 4, 1}}), DBUSEAREA(.T., , '" + cut +
        "'), DBAPPEND(), DBAPPEND(),"
        " DBCLOSEAREA(), DBUSEAREA(.T., , '" +
        cut + "')");
    std::filesystem::resize_file(cut + ".dbf", 67);  // the header and part of the first record
    const std::string closed_by_error =
        run("x := {}, s := 0, old := ERRORBLOCK({|e| AADD(x, e:gencode), DBCLOSEAREA(), 0}),"
            " DBEVAL({|| s += 1}, {|| n > 0}), ERRORBLOCK(old), {x, s, USED()}");
    return closed_by_task + closed_by_error;
  };
  constexpr const char* kExpected = "{NIL, .F.}{{103, 201}, 0, .F.}";
  EXPECT_EQ(answers("cut"), kExpected);
  const GeneralWay traced;
  EXPECT_EQ(answers("traced"), kExpected);
}

// A condition of DBEVAL or LOCATE whose field read fails on a cut file, and whose error block takes the table away
// while the read is under way: by closing it, by opening another table in the same area, with or without closing it
// first, or by closing it through its driver from another area.
TEST_F(RecordLoop, ReadsAFieldInAConditionAlikeWhenTheErrorBlockReplacesTheTable) {
  struct Case {
    const char* in_error_block;
    const char* walk;
    const char* expected;
  };
  const Case cases[] = {
      {"DBCLOSEAREA()", "DBEVAL({|| s += 1}, {|| walked > 0})", "{{103, 201}, 0, .F., \"\"}"},
      {"DBCLOSEAREA(), DBUSEAREA(.F., , 'u')", "DBEVAL({|| s += 1}, {|| walked > 0})", "{{103, 201}, 0, .T., \"U\"}"},
      {"DBUSEAREA(.F., , 'u')", "DBEVAL({|| s += 1}, {|| walked > 0})", "{{103, 201}, 0, .T., \"U\"}"},
      {"DBUSEAREA(.T., , 'u'), d:close()", "DBEVAL({|| s += 1}, {|| walked > 0})", "{{103, 201}, 0, .F., \"\"}"},
      {"DBUSEAREA(.T., , 'u'), d:close()", "__DBLOCATE({|| walked > 0})", "{{103, 201, 202, 307, 202}, 0, .F., \"\"}"},
      {"DBCLOSEAREA()", "__DBLOCATE({|| walked > 0})", "{{103, 201, 202, 307, 202}, 0, .F., \"\"}"},
      {"DBUSEAREA(.F., , 'u')", "__DBLOCATE({|| walked > 0})", "{{103, 201, 202, 307, 202}, 0, .T., \"U\"}"},
      {"DBUSEAREA(.F., , 'u'), DBCLOSEAREA()", "__DBLOCATE({|| s += 1, walked > 0})",
       "{{103, 201, 202, 307, 202}, 2, .F., \"\"}"},
  };
  const auto answers = [&](const std::string& prefix) {
    std::string all;
    for (const Case& c : cases) {
      const std::string cut = prefix + std::to_string(&c - cases);
      run("DBCLOSEALL(), DBCREATE('u', {{'m', 'N', 4, 1}}), DBCREATE('" + cut +
          "', {{'walked', 'N', 4, 1}}),"
          " DBUSEAREA(.T., , '" +
          cut + "'), DBAPPEND(), DBAPPEND(), DBCLOSEAREA(), DBUSEAREA(.T., , '" + cut + "')");
      std::filesystem::resize_file(cut + ".dbf", 67);  // the header and part of the first record
      all += run(std::string("x := {}, s := 0, d := DBOBJECT(), old := ERRORBLOCK({|e| AADD(x, e:gencode), ") +
                 c.in_error_block + ", 0}), " + c.walk + ", ERRORBLOCK(old), {x, s, USED(), ALIAS()}") +
             "|";
    }
    return all;
  };
  std::string expected;
  for (const Case& c : cases) expected += std::string(c.expected) + "|";
  EXPECT_EQ(answers("cut"), expected);
  const GeneralWay traced;
  EXPECT_EQ(answers("traced"), expected);
}

// While an index key is made, a field read by name gives the bytes as they are stored, and a subclass that reads by
// name itself is told so by lRaw; elsewhere the read converts them from the table's code page.
TEST_F(RecordLoop, ReadsAFieldByNameAsStoredWhileAKeyIsMade) {
  const auto answers = [](const std::string& driver, const std::string& table) {
    raw_flags.clear();
    run("SET(72, .T.), DBCREATE('" + table + "', {{'c', 'C', 4, 0}}), DBUSEAREA(.T., " + driver + ", '" + table + "')");
    const std::string answered = run("DBAPPEND(), FIELDPUT(1, 'caf' + CHR(233)), seen := {}, x := c, DBCREATEINDEX('" +
                                     table + "', 'c', {|| AADD(seen, c), c}), {x, seen, c}");
    return answered + raw_flags;
  };
  constexpr const char* kExpected = R"({"caf\xE9", {"    ", "caf\x82"}, "caf\xE9"})";
  EXPECT_EQ(answers("", "plain"), kExpected);
  EXPECT_EQ(answers("'rawdbf'", "derived"), std::string(kExpected) + "NIL .T. NIL ");
  const GeneralWay traced;
  EXPECT_EQ(answers("", "traced"), kExpected);
}

// Lines cut at the widths, a number that is no number, a condition, and the tasks that BLOCKSTART and BLOCKDONE are
// told of for each added record.
TEST_F(RecordLoop, AppendsTextLinesAlikeWithAndWithoutTheShortWay) {
  write_file("in.txt", "12abcdefg\n x\nxyshort\n 7last\n");
  expect_writes_alike(
      "{{'n', 'N', 2, 0}, {'c', 'C', 5, 0}}",
      [](const std::string&) {
        return "o := DBOBJECT(), log := {}, o:blockstart({|d, t| AADD(log, t)}), o:blockdone({|d, t, a, i, k, r, s|"
               " AADD(log, s)}), a := {__DBAPPSDF('in', , {|| !'short' $ c})}, o:blockstart(NIL), o:blockdone(NIL),"
               " {a, LASTREC(), log}";
      },
      {R"({{.T.}, 3, {"APPENDSDF", 1001, "DBSTRUCT", 1001, "FIELDNAME", 1001, "FIELDNAME", 1001, "APPEND", 1001,)"
       R"( "QUICKFIELDPUT", 1001, "QUICKFIELDPUT", 1001, "APPEND", 1001, "QUICKFIELDPUT", 1001, "QUICKFIELDPUT", 1001,)"
       R"( "APPEND", 1001, "QUICKFIELDPUT", 1001, "QUICKFIELDPUT", 1001}})",
       {},
       R"({12, "abcde"}{0, ""}{7, "last"})"});
}

// Appends after a change of the record appended before, of a record in the middle, after a commit and at EOF, and then
// with BLOCKDONE told of each: the position, the flags and the records stay those of the message.
TEST_F(RecordLoop, AppendsAlikeWithAndWithoutTheShortWay) {
  expect_writes_alike(
      "{{'n', 'N', 2, 0}, {'c', 'C', 3, 0}}",
      [](const std::string&) {
        return "a := {}, DBAPPEND(), FIELDPUT(1, 1), DBAPPEND(), FIELDPUT(1, 2), DBGOTO(1), FIELDPUT(2, 'x'),"
               " AADD(a, {DBAPPEND(), RECNO(), BOF(), EOF(), FIELDGET(2)}), FIELDPUT(1, 3), DBCOMMIT(), DBAPPEND(),"
               " DBGOTO(9), AADD(a, {EOF(), DBAPPEND(), RECNO(), EOF(), LASTREC()}), FIELDPUT(2, 'y'), log := {},"
               " DBOBJECT():blockdone({|d, t, a, i, k, r, s| AADD(log, {t, s})}), AADD(a, {DBAPPEND(), RECNO()}),"
               " DBOBJECT():blockdone(NIL), {a, log, NETERR()}";
      },
      {R"({{{.T., 3, .F., .F., "   "}, {.T., .T., 5, .F., 5}, {.T., 6}}, {{"APPEND", 1001}}, .F.})",
       {},
       R"({1, "x"}{2, ""}{3, ""}{0, ""}{0, "y"}{0, ""})"});
}

// The records of a loop, where the mark is part of the loop's task, a record marked twice, the end of the table, and
// the tasks that BLOCKSTART and BLOCKDONE are told of.
TEST_F(RecordLoop, DeletesAlikeWithAndWithoutTheShortWay) {
  expect_writes_alike(
      "{{'n', 'N', 2, 0}}",
      [](const std::string&) {
        return "DBAPPEND(), FIELDPUT(1, 1), DBAPPEND(), FIELDPUT(1, 2), DBAPPEND(), FIELDPUT(1, 3), o := DBOBJECT(),"
               " log := {}, o:blockstart({|d, t| AADD(log, t)}), o:blockdone({|d, t, a, i, k, r, s| AADD(log, s)}),"
               " DBGOTOP(), a := {DBEVAL({|| DBDELETE()}, {|| n != 2})}, DBGOTO(3), AADD(a, DBDELETE()), DBGOBOTTOM(),"
               " DBSKIP(), AADD(a, {DBDELETE(), EOF()}), o:blockstart(NIL), o:blockdone(NIL), {a, log}";
      },
      {R"({{.T., .T., {.F., .T.}}, {"GOTOP", 1001, "EVAL", "GOTOP", 1001, 1001, "GOTO", 1001, "DELETE", 1001,)"
       R"( "GOBOTTOM", 1001, "SKIP", 1001, "DELETE", 1003}})",
       {},
       R"({1}*{2}{3}*)"});
}

// A field put gives its variable the number or the day that it wrote without reading the bytes again: bit for bit what
// reading the record from the file gives, for numbers of every magnitude that fits, with each count of decimals, and
// for days of every century, the empty date and one beyond the last.
TEST_F(RecordLoop, AFieldPutAnswersWhatTheRecordReadsAgain) {
  struct Field {
    int width, decimals;
  };
  constexpr Field kNumbers[] = {{20, 0}, {20, 1}, {20, 2}, {20, 5}, {20, 9}, {20, 15}, {6, 0}, {5, 2}};
  constexpr int kDateField = std::size(kNumbers) + 1;
  const Value structure = make_array();
  for (const Field& field : kNumbers)
    structure.append(array_of("n" + std::to_string(structure.size()), "N", field.width, field.decimals));
  structure.append(array_of("d", "D", 8, 0));
  ASSERT_TRUE(call("dbcreate", "numbers", structure).is_true());
  ASSERT_TRUE(call("dbusearea", true, Value(), "numbers").is_true());
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int32_t> day(-1, 3652060);
  struct Written {
    std::vector<uint64_t> numbers;  // their bits, so that -0 and +0 differ
    int32_t day;
  };
  std::vector<Written> written;
  for (int record = 0; record < 2000; ++record) {
    ASSERT_TRUE(call("dbappend").is_true());
    const TemporaryScope temporaries;
    Written& answers = written.emplace_back();
    for (const Field& field : kNumbers) {
      // Short of as many digits as the field holds with a point and a sign, of which there are at most 17, so that
      // rounding does not carry over.
      const int digits = std::min(17, field.width - 1 - (field.decimals > 0 ? 1 : 0));
      std::uniform_int_distribution<int> exponent(-field.decimals - 1, digits - field.decimals - 2);
      const double x = record == 0 ? -0.0 : mantissa(random) * std::pow(10.0, exponent(random));
      const int place = static_cast<int>(answers.numbers.size()) + 1;
      answers.numbers.push_back(std::bit_cast<uint64_t>(call("fieldput", place, x).number()));
    }
    answers.day = call("fieldput", kDateField, make_date(day(random))).day();
  }
  ASSERT_EQ(run("DBCLOSEAREA(), DBUSEAREA(.T., , 'numbers'), LASTREC()"), "2000");
  for (int record = 1; record <= std::ssize(written); ++record) {
    const TemporaryScope temporaries;
    call("dbgoto", record);
    const Written& answers = written[record - 1];
    for (int place = 1; place < kDateField; ++place) {
      const double read = call("fieldget", place).number();
      ASSERT_EQ(answers.numbers[place - 1], std::bit_cast<uint64_t>(read))
          << "record " << record << " field " << place << " put " << std::bit_cast<double>(answers.numbers[place - 1])
          << ", read " << read;
    }
    ASSERT_EQ(answers.day, call("fieldget", kDateField).day()) << record;
  }
  EXPECT_EQ(errors.take(), std::vector<int>{});
}

TEST_F(RecordLoop, ASubclassOfTheDriverGetsTheMessages) {
  ASSERT_EQ(run("DBUSEAREA(.T., 'stubborndbf', 't')"), ".T.");
  EXPECT_EQ(run("{FIELDGET(1), EOF(), DBSKIP(), RECNO()}"), R"({"overridden", .T., 7, 1})");
  EXPECT_EQ(run("{FIELDPUT(1, 3), DBAPPEND(), NETERR(), LASTREC()}"), R"({"kept aside", .F., .T., 2})");
  EXPECT_EQ(run("a := {}, DBGOTOP(), DBEVAL({|| AADD(a, c)}, , , 1), {n, a}"), R"({"by name", {"by name"}})");
  EXPECT_EQ(run("DBGOTOP(), FIELD->c := 'x', DBCLOSEAREA(), DBUSEAREA(.T., , 't'), c"), R"("twenty characters!!!")");
  ASSERT_EQ(run("DBCLOSEAREA(), DBUSEAREA(.T., 'stubborndbf', 't')"), ".T.");
  write_file("in.txt", "12abc\n");
  EXPECT_EQ(run("{__DBAPPSDF('in'), LASTREC()}"), "{.F., 2}");
  EXPECT_EQ(run("DBGOTOP(), {DBDELETE(), DELETED()}"), R"({"refused", .F.})");
  EXPECT_EQ(errors.take(), std::vector<int>{325});
}

}  // namespace
}  // namespace dv::test
