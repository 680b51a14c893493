// An exclusive table keeps trimmed copies of the wide records that it writes. They must never differ from the file.
#include <map>
#include <set>
#include <span>

#include "core/eval/evaluator.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"
#include "db/drivers/dbfidx/walk.h"
#include "db/drivers/search.h"
#include "db/engine/support/table_test.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"

namespace dv::test {
namespace {

class WideRecords : public TableTest {
 protected:
  void SetUp() override {
    make("t", R"({{"line","C",2000,0}})");
    ASSERT_TRUE(use("t"));
  }

  // Table `name`, open, of `count` records of 2,000 bytes whose texts are of many lengths.
  static void use_records_of_many_lengths(const std::string& name, int count) {
    make(name, R"({{"line","C",2000,0}})");
    EXPECT_TRUE(use(name));
    for (int n = 1; n <= count; ++n) {
      call("dbappend");
      call("fieldput", 1, std::string(n * 37 % 2000, 'x'));
    }
  }

  static void expect_rows_as_in_file() {
    const std::string seen = rows();
    close();
    EXPECT_EQ(seen, rows_of("t"));
  }

  // A LOCATE of a text in the field `line`, after `setup`.
  struct Locate {
    const char* setup;
    std::string text;
    Value next, rest;
    int recno;  // where it ends
  };

  // Each search for a text in the field ends on its record, and as the general search for the same text ends: with
  // the same RECNO, EOF, BOF, FOUND and buffer.
  static void expect_located_as_generally(std::span<const Locate> cases) {
    const auto searched = [&](const Locate& c, Value condition) {
      run(c.setup);
      const bool found = call("__dblocate", condition, Value(), c.next, Value(), c.rest).is_true();
      return (found ? "found " : "") + run("{RECNO(), EOF(), BOF(), FOUND()}") + state().pucRec;
    };
    for (const Locate& c : cases) {
      const Value in_field = make_block(field_holds_text, vgs_sym_lookup("line"), c.text);
      const std::string seen = searched(c, in_field);
      EXPECT_EQ(seen, searched(c, Value(vgsMakeCodeblock("\"" + c.text + "\" $ line")))) << c.setup << " " << c.text;
      EXPECT_EQ(run("RECNO()"), std::to_string(c.recno)) << c.setup << " " << c.text;
    }
  }

  // The records that CONTINUE finds after a LOCATE from the top, as RECNO() gives them, up to EOF.
  static std::string found_one_after_another(Value condition) {
    std::string seen;
    call("dbgotop");
    for (call("__dblocate", condition, Value(), Value(), Value(), false); !call("eof").is_true();
         call("__dbcontinue")) {
      seen += run("RECNO()") + " ";
    }
    return seen;
  }
};

TEST_F(WideRecords, FollowChangesAndPack) {
  fill(R"({{"gone"}, {"a long line"}, {""}, {REPLICATE("x", 2000)}})");
  run(R"({DBGOTO(1), DBDELETE(), DBGOTO(2), FIELDPUT(1, " b"), __DBPACK()})");
  EXPECT_EQ(run("{LASTREC(), TRIM(line)}"), R"({3, " b"})");
  fill(R"({{"after"}})");
  expect_rows_as_in_file();
}

// Each record is read after each of the others, longer and shorter, and after changes that wrote into its padding.
TEST_F(WideRecords, ReadOneAfterAnotherAsTheFileHoldsThem) {
  fill(R"({{REPLICATE("x", 1500)}, {"short"}, {""}, {REPLICATE("y", 2000)}, {"z"}, {""}})");
  run(R"({DBGOTO(3), DBDELETE(), DBGOTO(2), FIELDPUT(1, "short" + SPACE(1000) + "end"), DBGOTO(5)})");
  const std::string expected[] = {"{1500, .F.}", "{1008, .F.}", "{0, .T.}", "{2000, .F.}", "{1, .F.}", "{0, .F.}"};
  const int count = std::ssize(expected);
  for (int before = 1; before <= count; ++before) {
    for (int n = 1; n <= count; ++n) {
      run("DBGOTO(" + std::to_string(before) + "), DBGOTO(" + std::to_string(n) + ")");
      EXPECT_EQ(run("{LEN(TRIM(line)), DELETED()}"), expected[n - 1]) << n << " after " << before;
    }
  }
  run("DBGOTO(6), DBDELETE(), DBRECALL(), DBGOTO(3), DBRECALL(), FIELDPUT(1, REPLICATE('w', 1999)), DBGOTO(6)");
  EXPECT_EQ(run("{LEN(TRIM(line)), DELETED()}"), "{0, .F.}");
  expect_rows_as_in_file();
}

// A blank record after a long one has blank text and a zero number in binary, in memory as in the file.
TEST_F(WideRecords, BlankAfterALongOne) {
  close();
  make("b", R"({{"line","C",2000,0}, {"n","4",4,0}, {"end","C",10,0}})",
       R"({{REPLICATE("x", 2000), 7, "tail"}, {"short", 8, ""}})");
  ASSERT_TRUE(use("b"));
  run("DBGOTO(1), DBGOTO(2), DBGOTO(1), DBAPPEND()");
  EXPECT_EQ(run("{RECNO(), LEN(TRIM(line)), n, end}"), R"({3, 0, 0, "          "})");
  const std::string seen = rows();
  close();
  EXPECT_EQ(seen, rows_of("b"));
}

// PACK takes the records that it keeps from the trimmed copies, a batch at a time, into the places of those it drops.
TEST_F(WideRecords, PackOverSeveralBatches) {
  constexpr int kRecords = 400;
  const auto length_of = [](int n) { return n * 37 % 2000; };
  std::vector<int> kept;
  for (int n = 1; n <= kRecords; ++n) {
    call("dbappend");
    call("fieldput", 1, std::string(length_of(n), 'x'));
    if (n % 3 == 0) call("dbdelete");
    if (n % 3 != 0) kept.push_back(length_of(n));
  }
  call("__dbpack");
  ASSERT_EQ(run("LASTREC()"), std::to_string(kept.size()));
  for (size_t n = 1; n <= kept.size(); ++n) {
    call("dbgoto", static_cast<int>(n));
    EXPECT_EQ(run("LEN(TRIM(line))"), std::to_string(kept[n - 1])) << n;
  }
  expect_rows_as_in_file();
}

// A memo that PACK copies gets its new block number in the record's place in the batch, also where the old number
// left the end of its field blank, as a record written by another program may have it. The next batch's record in
// that place has no memo, and gets none.
TEST_F(WideRecords, PackLeavesNoCopiedMemoInTheNextBatch) {
  close();
  create("p",
         R"({{"a","C",250,0}, {"b","C",250,0}, {"c","C",250,0}, {"d","C",250,0}, {"e","C",250,0}, {"m","M",10,0}})");
  constexpr int kRecords = 220, kFirstMemo = 8, kLastMemo = 13, kFirstBatch = 207;
  const auto has_memo = [](int n) { return n >= kFirstMemo && n <= kLastMemo; };
  for (int n = 1; n <= kRecords; ++n) {
    call("dbappend");
    call("fieldput", 1, "r" + std::to_string(n));
    if (has_memo(n)) call("fieldput", 6, "memo " + std::to_string(n));
  }
  close();
  const std::string dbf = read_file("p.dbf");
  const size_t header = load_le<uint16_t>(dbf.data() + 8), size = load_le<uint16_t>(dbf.data() + 10);
  for (int n = kFirstMemo; n <= kLastMemo; ++n) {
    const size_t field = header + (n - 1) * size + size - 10;
    const std::string block(trimmed(dbf.substr(field, 10)));
    patch("p.dbf", field, block + std::string(10 - block.size(), ' '));
  }

  ASSERT_TRUE(use("p"));
  for (int n = 1; n <= kRecords; ++n) {
    call("dbgoto", n);
    call("fieldput", 1, call("fieldget", 1));
    if (!has_memo(n) && n <= kFirstBatch) call("dbdelete");
  }
  ASSERT_TRUE(call("__dbpack").is_true());
  std::string memos;
  for (call("dbgotop"); !call("eof").is_true(); call("dbskip")) memos += run("TRIM(a) + ':' + m + ' '");
  std::string expected;
  for (int n = kFirstMemo; n <= kLastMemo; ++n) expected += format("\"r%d:memo %d \"", n, n);
  for (int n = kFirstBatch + 1; n <= kRecords; ++n) expected += format("\"r%d: \"", n);
  EXPECT_EQ(memos, expected);
}

// The record as it was before a change gives the index its old key and undoes a write that fails half way. Taken
// after a change of a longer record, it holds none of that record's bytes, also where both come from the copies.
TEST_F(WideRecords, ARecordBeforeItsChangeIsItselfAfterALongerOne) {
  close();
  create("k", R"({{"line","C",2000,0}, {"key","C",10,0}})");
  fill(R"({{REPLICATE("x", 2000), "long"}, {"short", ""}, {REPLICATE("y", 1500), "mid"}, {"", ""}})");
  run(R"({DBCREATEINDEX("by_key", "key"), DBGOTO(1), FIELDPUT(2, "one"), DBGOTO(2), FIELDPUT(2, "two")})");
  run(R"({DBGOTO(3), FIELDPUT(2, "three"), DBGOTO(4), FIELDPUT(2, "four"), DBGOTO(1)})");
  EXPECT_EQ(run("{DBGOTOP(), RECNO(), DBSKIP(), RECNO(), DBSKIP(), RECNO(), DBSKIP(), RECNO(), DBSKIP(), EOF()}"),
            "{.T., 4, 1, 1, 1, 3, 1, 2, 1, .T.}");
  run(R"({DBCLEARINDEX(), DBGOTO(3), FIELDPUT(1, "changed"), DBGOTO(2), FIELDPUT(1, REPLICATE("z", 2000))})");
  {
    const platform::FaultInjection fault({.operations = platform::kWrites, .effect = platform::FaultEffect::tear});
    run("DBGOTO(3)");
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  close();
  ASSERT_TRUE(use("k"));
  EXPECT_EQ(run("{DBGOTO(2), TRIM(line), key, DBGOTO(3), TRIM(line), DBGOTO(1), LEN(TRIM(line)), key}"),
            R"({.T., "short", "two       ", .T., "changed", .T., 2000, "one       "})");
}

// Gathered writes put one record after another into each place of the window, longer and shorter, blank and not:
// what reaches the file has none of the bytes that the place held before.
TEST_F(WideRecords, AGatheredRecordKeepsNoneOfTheBytesOfTheOneBeforeInItsPlace) {
  constexpr int kRecords = 400;
  const auto length_of = [](int n, int pass) { return (n * 37 + pass * 911) % 2000; };
  {
    GatheredWrites gathered(state());
    for (int n = 1; n <= kRecords; ++n) {
      call("dbappend");
      call("fieldput", 1, std::string(length_of(n, 0), 'x') + "  ");
    }
    for (int n = 1; n <= kRecords; ++n) {
      call("dbgoto", n);
      call("fieldput", 1, std::string(length_of(n, 1), 'y'));
      if (n % 3 == 0) call("dbdelete");
    }
    EXPECT_TRUE(gathered.finish());
  }
  close();
  ASSERT_TRUE(use("t", Use::reader));
  for (int n = 1; n <= kRecords; ++n) {
    call("dbgoto", n);
    EXPECT_EQ(run(R"({LEN(TRIM(line)), AT("x", line), DELETED()})"),
              format("{%d, 0, %s}", length_of(n, 1), n % 3 == 0 ? ".T." : ".F."))
        << n;
  }
}

// Deleting and recalling records that hold no other change sets the mark alone in their copies: the records read
// back, from the copies and from the file, with the mark and with every other byte they had, blank ones too.
TEST_F(WideRecords, AMarkAloneChangesNothingElseOfTheRecord) {
  constexpr int kRecords = 300;
  const auto length_of = [](int n) { return n % 7 == 0 ? 0 : n * 53 % 2000; };
  const auto expected = [&](int n) {
    return format("{%d, %s}", length_of(n), n % 3 != 0 && n % 2 != 0 ? ".T." : ".F.");
  };
  const auto expect_records = [&] {
    for (int n = 1; n <= kRecords; ++n) {
      call("dbgoto", n);
      EXPECT_EQ(run(R"({LEN(TRIM(line)), DELETED()})"), expected(n)) << n;
    }
  };
  {
    GatheredWrites gathered(state());
    for (int n = 1; n <= kRecords; ++n) {
      call("dbappend");
      call("fieldput", 1, std::string(length_of(n), 'x'));
    }
    run("DBGOTOP(), DBEVAL({|| DBDELETE()}, {|| RECNO() % 3 != 0})");
    run("DBGOTOP(), DBEVAL({|| DBRECALL()}, {|| RECNO() % 2 == 0})");
    expect_records();
    EXPECT_TRUE(gathered.finish());
  }
  expect_records();
  expect_rows_as_in_file();
}

// A mark set while the buffer holds another record, as a walk that only deletes sets it, goes from the record's copy:
// the record then reads as itself with the mark, never as the one in the buffer, in the same step and after moves.
TEST_F(WideRecords, AMarkWithAnotherRecordInTheBufferReadsAsItsOwnRecord) {
  fill(R"({{REPLICATE("x", 1500)}, {"two"}, {"three"}, {"four"}, {REPLICATE("y", 1990)}})");
  run(R"(seen := "")");
  GatheredWrites gathered(state());
  EXPECT_EQ(run(R"({DBGOTO(1), LEN(TRIM(line)), DBGOTO(2), DBDELETE(), TRIM(line), DELETED(), RECNO()})"),
            R"({.T., 1500, .T., .T., "two", .T., 2})");
  EXPECT_EQ(run(R"({DBGOTO(3), DBDELETE(), DBSKIP(), RECNO(), TRIM(line), DBSKIP(-1), TRIM(line), DELETED()})"),
            R"({.T., .T., 1, 4, "four", -1, "three", .T.})");
  run(R"(DBEVAL({|| DBRECALL(), seen += TRIM(line) + IIF(DELETED(), "*", "-")}, , , 3))");
  EXPECT_EQ(run("seen"), R"("three-four-)" + std::string(1990, 'y') + R"(-")");
  EXPECT_EQ(run(R"({DBGOTO(2), DELETED(), DBGOTO(3), DELETED(), DBGOTO(1), DELETED(), LEN(TRIM(line))})"),
            "{.T., .T., .T., .F., .T., .F., 1500}");
  EXPECT_TRUE(gathered.finish());
  expect_rows_as_in_file();
}

// Such a mark that cannot be written leaves the copies as the file is.
TEST_F(WideRecords, AMarkFromTheCopyThatFailsLeavesTheFileAsItWas) {
  fill(R"({{"one"}, {"two"}, {"three"}})");
  {
    const platform::FaultInjection fault({.operations = platform::kWrites});
    GatheredWrites gathered(state());
    run("DBEVAL({|| DBDELETE()})");
    EXPECT_FALSE(gathered.finish());
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  expect_rows_as_in_file();
}

// A LOCATE restores each record that it visits from its copy, over what the record before left in the buffer: the
// buffer holds the record's bytes and nothing else, after a longer line, a change and a blank record alike.
TEST_F(WideRecords, ALocateLeavesEachRecordInTheBufferAsTheFileHoldsIt) {
  fill(R"({{REPLICATE("x", 1500) + "mark"}, {"short mark"}, {"s"}, {REPLICATE("y", 1990)}, {"end mark"}})");
  const auto buffer_holds = [](std::string_view line) {
    EXPECT_EQ(state().pucRec, " " + std::string(line) + std::string(2000 - line.size(), ' '));
  };
  EXPECT_EQ(run(R"({__DBLOCATE({|| "mark" $ line}), RECNO(), LEN(TRIM(line))})"), "{.T., 1, 1504}");
  EXPECT_EQ(run(R"({__DBCONTINUE(), RECNO(), line == PADR("short mark", 2000)})"), "{.T., 2, .T.}");
  buffer_holds("short mark");

  run(R"(FIELDPUT(1, REPLICATE("z", 1900) + " mark"))");
  EXPECT_EQ(run(R"({__DBCONTINUE(), RECNO(), line == PADR("end mark", 2000)})"), "{.T., 5, .T.}");
  buffer_holds("end mark");
  EXPECT_EQ(run(R"({__DBLOCATE({|| "s" == TRIM(line)}), RECNO(), line == "s" + SPACE(1999)})"), "{.T., 3, .T.}");
  buffer_holds("s");

  run(R"({DBGOTO(2), DBAPPEND()})");
  buffer_holds("");
  EXPECT_EQ(run(R"({__DBLOCATE({|| EMPTY(line)}), RECNO(), __DBLOCATE({|| "mark" $ line}, , , , .T.), RECNO()})"),
            "{.T., 6, .F., 7}");
  buffer_holds("");
  EXPECT_EQ(run(R"({__DBLOCATE({|| "z m" $ line}), RECNO(), LEN(TRIM(line))})"), "{.T., 2, 1905}");
  expect_rows_as_in_file();
}

// While fields are converted as they are read, a LOCATE's condition gets the converted copy of each line that it
// visits, and the buffer the line as the file holds it.
TEST_F(WideRecords, ALocateThatConvertsFieldsSeesEachRecordConverted) {
  fill(R"({{"plain"}, {"m" + CHR(129) + "de"}, {"other"}})");
  EXPECT_EQ(run(R"({SET(73, .T.), __DBLOCATE({|| CHR(252) $ line}), RECNO(), SET(73, .F.)})"), "{.F., .T., 2, .T.}");
  EXPECT_EQ(state().pucRec,
            " m\x81"
            "de" +
                std::string(1996, ' '));
  EXPECT_EQ(run(R"({__DBLOCATE({|| CHR(252) $ line}), EOF()})"), "{.F., .T.}");
  expect_rows_as_in_file();
}

// A LOCATE for a text in a field passes over the records whose copies lack it without reading them, and ends as the
// general search ends: on the same record, with the same buffer, FOUND, EOF and BOF, whatever the scope and the hidden
// records, after changes; a text is found at either end of the field, and not in the next field or across the border
// between the two.
TEST_F(WideRecords, ALocateForATextInAFieldEndsAsTheGeneralSearch) {
  close();
  create("two", R"({{"line","C",2000,0}, {"tail","C",20,0}})");
  fill(R"({{"first", "mark"}, {REPLICATE("x", 1998) + "ma", "rk"}, {"a mark", ""}, {"gone mark", ""}, {"short", ""},
           {REPLICATE("y", 1990) + "last mark", "x"}, {"head" + SPACE(1996), "head"},
           {REPLICATE("z", 1996) + "tail", "tail"}})");
  run("DBGOTO(4), DBDELETE()");
  const Value nil;
  const Locate cases[] = {
      {"DBGOTOP()", "mark", nil, false, 3},
      {"DBGOTOP()", "rk", nil, false, 3},
      {"DBGOTOP()", "absent", nil, false, 9},
      {"DBGOTOP()", "head", nil, false, 7},
      {"DBGOTOP()", "tail", nil, false, 8},
      {"DBGOTOP()", "last mark", nil, false, 6},
      {"DBGOTO(5)", "mark", nil, true, 6},
      {"DBGOTO(1)", "mark", 2, false, 2},
      {"DBGOTO(1)", "a mark", 3, false, 3},
      {"SET(11, .T.)", "gone", nil, false, 9},
      {"SET(11, .F.)", "gone", nil, false, 4},
      {"DBOBJECT():setfilter('RECNO() > 3')", "mark", nil, false, 4},
      {"SET(11, .T.)", "mark", nil, false, 6},
      {"DBOBJECT():clearfilter()", "mark ", nil, false, 3},
      {"SET(11, .F.)", "", nil, false, 9},
      {"DBGOTO(3), FIELDPUT(1, 'a'), SET(11, .T.), DBGOTO(5), FIELDPUT(1, 'now mark')", "mark", nil, false, 5},
  };
  expect_located_as_generally(cases);

  run("SET(11, .F.), DBGOTOP()");
  call("__dblocate", make_block(field_holds_text, vgs_sym_lookup("line"), std::string("mark")), nil, nil, nil, false);
  EXPECT_EQ(run("{RECNO(), __DBCONTINUE(), RECNO(), __DBCONTINUE(), RECNO(), __DBCONTINUE(), EOF()}"),
            "{4, .T., 5, .T., 6, .F., .T.}");
  const std::string seen = rows();
  close();
  EXPECT_EQ(seen, rows_of("two"));
}

// A LOCATE that only moves passes over a run of records whose copies lack the text at once, and ends as the general
// search ends: on a hit in the first record, in the current one, in the last or in none, at the end of a NEXT scope
// inside a run, with records changed since they were written and with records whose copies it does not hold, and
// not at all in the order of an index; a text across the border of two records' copies, in the deletion mark or
// beyond the field is not found.
TEST_F(WideRecords, ALocatePassesOverARunOfRecordsAsTheGeneralSearch) {
  close();
  create("runs", R"({{"line","C",2000,0}, {"tail","C",20,0}})");
  constexpr int kRecords = 300;
  const std::map<int, std::pair<std::string, std::string>> special = {
      {1, {"first mark", ""}},           {128, {"mark", ""}},
      {129, {"mark again", ""}},         {150, {"half mark", ""}},
      {200, {"row", "tailonly"}},        {220, {"row and then stra", ""}},
      {221, {"ddle, deleted", ""}},      {240, {std::string(1998, 'x') + "ma", "rk"}},
      {kRecords, {"final mark", "end"}},
  };
  for (int n = 1; n <= kRecords; ++n) {
    const auto line = special.find(n);
    call("dbappend");
    call("fieldput", 1, line == special.end() ? "row " + std::to_string(n) + " of the page" : line->second.first);
    if (line != special.end()) call("fieldput", 2, line->second.second);
  }
  run("DBGOTO(221), DBDELETE()");
  const Value nil;
  const Locate cases[] = {
      {"DBGOTOP()", "first", nil, false, 1},
      {"DBGOTOP()", "final", nil, false, kRecords},
      {"DBGOTOP()", "absent", nil, false, kRecords + 1},
      {"DBGOTOP()", "stra*ddle", nil, false, kRecords + 1},
      {"DBGOTOP()", "*ddle", nil, false, kRecords + 1},
      {"DBGOTOP()", "ddle", nil, false, 221},
      {"DBGOTOP()", "tailonly", nil, false, kRecords + 1},
      {"DBGOTOP()", "xma", nil, false, 240},
      {"DBGOTO(2)", "mark", nil, true, 128},
      {"DBGOTO(129)", "mark", nil, true, 129},
      {"DBGOTO(kRecords)", "first", nil, true, kRecords + 1},
      {"DBGOTO(10)", "half", 50, false, 59},
      {"DBGOTO(10)", "half", 140, false, 149},
      {"DBGOTO(10)", "half", 141, false, 150},
      {"DBGOTO(10)", "half", 1, false, 10},
      {"DBGOTO(10)", "half", 0, false, 10},
      {"DBGOTO(kRecords - 1)", "absent", 5, false, kRecords + 1},
      {"SET(11, .T.)", "ddle", nil, false, kRecords + 1},
      {"SET(11, .F.), DBCREATEINDEX('back', 'STR(1000 - RECNO(), 4)'), DBGOTOP()", "mark", nil, false, kRecords},
      {"DBGOTOP()", "half", nil, false, 150},
      {"DBCLEARINDEX(), DBGOTO(100), FIELDPUT(1, REPLICATE('w', 300) + ' moved mark'), DBGOTO(101), FIELDPUT(1, 'r'),"
       " DBGOTO(2)",
       "mark", 200, false, 100},
      {"DBGOTO(101)", "half", nil, true, 150},
      {"DBCLOSEAREA(), DBUSEAREA(.T., , 'runs'), DBEVAL({|| FIELDPUT(1, FIELDGET(1))}, , , 60)", "half", nil, false,
       150},
  };
  run("kRecords := " + std::to_string(kRecords));
  expect_located_as_generally(cases);

  const Value in_field = make_block(field_holds_text, vgs_sym_lookup("line"), std::string("mark"));
  EXPECT_EQ(found_one_after_another(in_field), "1 100 128 129 150 300 ");
  EXPECT_EQ(found_one_after_another(Value(vgsMakeCodeblock(R"("mark" $ line)"))), "1 100 128 129 150 300 ");
  const std::string seen = rows();
  close();
  EXPECT_EQ(seen, rows_of("runs"));
}

TEST_F(WideRecords, DoNotKeepWhatFailedToBeWritten) {
  fill(R"({{"one"}, {"two"}})");
  call("dbgotop");
  {
    const platform::FaultInjection fault({.operations = platform::kWrites});
    run(R"(DBEVAL({|| FIELDPUT(1, "lost")}))");
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  expect_rows_as_in_file();
}

// The frames that raised each error, as the error block sees them.
std::string raised_in;
Value note_where_raised(Block& b) {
  for (int level = 0; level < 3; ++level) {
    raised_in +=
        format("%s:%d ", call("procname", level).string().c_str(), static_cast<int>(call("procline", level).integer()));
  }
  return eval(b.captured(0), b.param(0));
}

// A walk whose step is {|| DBDELETE()} marks the records without the block where nothing can see the difference, and
// ends as the general step ends: the same file, writes, buffer, RECNO, EOF, BOF, FOUND and DELETED, window, gathered
// writes, file images and trimmed copies, with a FOR, a NEXT or REST within a window and across windows, a pending
// change, records already marked, SET DELETED, a record in the buffer or without a copy that takes the mark on the way,
// copies that end part of the way through, and marks that fill the window of gathered writes; a write that fails, at
// the first window's end, at the next or at the last, raises the same error from the same place.
TEST_F(WideRecords, ADeletingWalkEndsAsTheGeneralStep) {
  close();
  struct Case {
    const char* setup;
    Value for_block, next;
    int failing_write = 0;  // counted from 1 in the walk; 0 counts them
    Value rest = {};
  };
  const Value nil, rest = true;
  const Case cases[] = {
      {"SET(11, .F.), DBGOTOP()", nil, nil},
      {"SET(11, .F.), DBGOTO(5), FIELDPUT(1, 'changed'), DBGOTO(4)", nil, nil},
      {"SET(11, .F.), DBGOTO(7), FIELDPUT(1, 'changed')", nil, 20},
      {"SET(11, .F.), DBGOTO(40)", Value(vgsMakeCodeblock("RECNO() % 3 != 0")), 200},
      {"SET(11, .F.), DBGOTO(10)", nil, 50},
      {"SET(11, .F.), DBGOTO(100)", nil, 100},
      {"SET(11, .F.), DBGOTO(250)", nil, nil, 0, rest},
      {"SET(11, .F.), DBGOTO(20), DBDELETE(), DBGOTO(21), DBDELETE(), DBGOTO(140), DBDELETE(), DBGOTOP()", nil, nil},
      {"SET(11, .T.), DBGOTO(3), DBDELETE(), DBGOTOP()", nil, 150},
      {"SET(11, .F.), DBGOTO(60), line, DBGOTOP()", nil, nil},
      {"SET(11, .F.), DBGOTO(60), line, DBGOTOP()", nil, 100},
      {"SET(11, .F.), DBGOTO(90), FIELDPUT(1, ''), DBGOTO(1)", nil, 120},
      {"SET(11, .F.), DBGOTOP()", nil, nil, 1},
      {"SET(11, .F.), DBGOTOP()", nil, nil, 2},
      {"SET(11, .F.), DBGOTO(200)", nil, 30, 1},
      {"SET(11, .F.), DBGOTO(2), DBDELETE(), DBGOTO(3), FIELDPUT(1, 'x'), DBGOTO(3)", nil, 2},
      {"SET(11, .F.), DBGOTO(1)", nil, 132},
      {"SET(11, .F.), DBEVAL({|| FIELDPUT(1, REPLICATE('w', 1999))}), DBGOTOP(),"
       " DBEVAL({|| FIELDPUT(1, 'v')}, , , 50), DBGOTOP()",
       nil, nil},
  };
  const auto emptied = [&](const Case& c, Value step) {
    use_records_of_many_lengths("e", 300);
    run(c.setup);
    std::string seen;
    {
      platform::FaultInjection writes(platform::FaultPlan{.operations = platform::kWrites, .nth = c.failing_write});
      raised_in.clear();
      const Value logged = call("errorblock");
      call("errorblock", make_block(note_where_raised, logged));
      seen = show(call("dbeval", step, c.for_block, nil, c.next, nil, c.rest)) + raised_in;
      call("errorblock", logged);
      seen += format(" %d writes", writes.count());
    }
    for (const ErrorLog::Entry& error : std::exchange(errors.entries, {})) {
      seen += format(" %d %s", static_cast<int>(error.number), error.description.c_str());
    }
    seen += kept_records() + run("{RECNO(), EOF(), BOF(), FOUND(), DELETED()}") + state().pucRec;
    close();
    return seen + rows_of("e") + read_file("e.dbf");
  };
  for (const Case& c : cases) {
    const BlockInfo step{.name = "emptying", .line = 7};
    const std::string marked = emptied(c, make_block(step, delete_current_record));
    const std::string stepped = emptied(c, make_block(step, [](Block&) { return call("dbdelete"); }));
    EXPECT_TRUE(marked == stepped) << c.setup << " failing write " << c.failing_write << ": " << marked.substr(0, 300)
                                   << "\n"
                                   << stepped.substr(0, 300);
  }
  run("SET(11, .F.)");
}

// The marks of the records that follow the current one, gathered in one pass, leave the table as the marks of each
// record in turn do: the same count, current record, buffer, window, dirty range, file images and trimmed copies, and
// after a write of what was gathered that fails or is torn at any of its steps, the same errors and file. With the
// window holding the first record or taking it next, over copies that were moved or shortened, up to a record whose
// copy is too short or missing, the buffer's record or the window's end, and with changes gathered before: the run
// following them, beginning within them, beginning below them, where the file images have to be given up, or running
// into records appended meanwhile, which have nothing under them.
TEST_F(WideRecords, MarkARunInOnePassAsOneAfterAnother) {
  close();
  struct Case {
    const char* setup;     // puts the window and the buffer in place
    const char* changes;   // gathered
    uint32_t first, most;  // the record after the current one, and the most to mark
  };
  // The window holds records 1 to 30, and the buffer record 5.
  const char* const held = "DBGOTOP(), DBEVAL({|| FIELDPUT(1, line)}, , , 30), DBGOTO(5), line";
  const Case cases[] = {
      {held, "NIL", 12, UINT32_MAX},
      {"DBGOTO(40), FIELDPUT(1, 'short'), DBGOTO(45), FIELDPUT(1, REPLICATE('l', 1990)), DBGOTOP(),"
       " DBEVAL({|| FIELDPUT(1, line)}, , , 30), DBGOTO(5), line",
       "NIL", 12, UINT32_MAX},
      {held, "NIL", 15, 5},
      {held, "NIL", 31, UINT32_MAX},
      {held, "NIL", 32, UINT32_MAX},
      {"DBGOTO(50), FIELDPUT(1, ''), DBGOTOP(), DBEVAL({|| FIELDPUT(1, line)}, , , 30), DBGOTO(5), line", "NIL", 12,
       UINT32_MAX},
      {"DBEVAL({|| FIELDPUT(1, REPLICATE('w', 1999))}), DBGOTOP(), DBEVAL({|| FIELDPUT(1, 'v' + line)}, , , 40),"
       " DBGOTOP(), DBEVAL({|| FIELDPUT(1, line)}, , , 30), DBGOTO(5), line",
       "NIL", 12, UINT32_MAX},
      {held, "DBGOTO(12), FIELDPUT(1, 'a'), DBGOTO(5), line", 13, UINT32_MAX},
      {held,
       "DBGOTO(12), FIELDPUT(1, 'a'), DBGOTO(13), FIELDPUT(1, 'b'), DBGOTO(14), FIELDPUT(1, 'c'), DBGOTO(5), line", 13,
       60},
      {held, "DBGOTO(12), FIELDPUT(1, 'a'), DBGOTO(16), FIELDPUT(1, 'b'), DBGOTO(5), line", 13, UINT32_MAX},
      {held, "DBGOTO(20), FIELDPUT(1, 'a'), DBGOTO(5), line", 13, UINT32_MAX},
      {held, "DBGOTO(20), line", 13, UINT32_MAX},
      {held, "DBGOTO(11), FIELDPUT(1, REPLICATE('n', 1500)), DBGOTO(5), line", 11, 3},
      {held, "DBAPPEND(), FIELDPUT(1, 'new'), DBAPPEND(), FIELDPUT(1, 'newer'), DBGOTO(5), line", 201, UINT32_MAX},
  };
  const auto marked = [&](const Case& c, bool in_one_pass, const platform::FaultPlan& failing) {
    use_records_of_many_lengths("m", 200);
    run(c.setup);
    std::string seen;
    {
      GatheredWrites gathered(state());
      run(std::string(c.changes) + ", DBGOTO(" + std::to_string(c.first - 1) + ")");
      DbfIdxState& table = state();
      table.ucRecStat.found = table.bof = true;  // which the move to each record that is marked ends
      uint32_t count = 0;
      if (in_one_pass) {
        count = store_following_marks(table, c.most, kDeletedMark);
      } else {
        for (; count < c.most && marks_without_writing(table, table.recno + 1); ++count) {
          table.ucRecStat.found = table.bof = false;
          ++table.recno;
          EXPECT_TRUE(store_mark_without_buffer(table, kDeletedMark));
        }
      }
      seen = format("%u marked, at %u bof %d found %d\n", count, table.recno, table.bof, table.ucRecStat.found) +
             kept_records();
      platform::FaultInjection writes(failing);
      seen += format("finished %d, %d writes\n", gathered.finish(), writes.count());
    }
    for (const ErrorLog::Entry& error : std::exchange(errors.entries, {})) {
      seen += format("error %d %s\n", static_cast<int>(error.number), error.description.c_str());
    }
    seen += kept_records();
    close();
    return seen + read_file("m.dbf");
  };
  using enum platform::FaultEffect;
  for (const Case& c : cases) {
    for (const auto& [effect, failing_write] : {std::pair{fail, 0}, {fail, 1}, {fail, 2}, {tear, 1}, {tear, 2}}) {
      const platform::FaultPlan failing{.operations = platform::kWrites, .nth = failing_write, .effect = effect};
      const std::string one_after_another = marked(c, false, failing);
      EXPECT_TRUE(marked(c, true, failing) == one_after_another)
          << c.setup << " / " << c.changes << " from " << c.first << ", failing write " << failing_write
          << (effect == tear ? " torn" : "") << ": " << one_after_another.substr(0, 200);
    }
  }
}

// Where the records lie in memory the system copies them to the file's pages, and back, quickly: never less than a
// cache line apart from them in a page. Their places move for that, and a record that takes a place keeps none of the
// bytes that the place held before it moved.
TEST_F(WideRecords, LieInMemoryApartFromTheirPlaceInTheFilesPages) {
  constexpr int kRecords = 2000;
  const auto length_of = [](int n) { return n * 211 % 2000; };
  std::set<const char*> starts;
  const auto expect_apart = [&](int n) {
    const RecordWindow& window = state().window;
    const uint64_t apart =
        (static_cast<uint64_t>(diRecordPos(state(), window.first)) - reinterpret_cast<uintptr_t>(window.start)) % 4096;
    EXPECT_TRUE(apart == 0 || (apart >= 64 && apart <= 4096 - 64)) << n << ": " << apart;
    starts.insert(window.start);
  };
  {
    GatheredWrites gathered(state());
    for (int n = 1; n <= kRecords; ++n) {
      call("dbappend");
      call("fieldput", 1, std::string(length_of(n), 'x'));
      expect_apart(n);
    }
    EXPECT_TRUE(gathered.finish());
  }
  EXPECT_GT(starts.size(), 1u);
  close();
  ASSERT_TRUE(use("t"));
  for (call("dbgotop"); !call("eof").is_true(); call("dbskip")) {
    const int n = static_cast<int>(call("recno").integer());
    EXPECT_EQ(call("len", call("trim", call("fieldget", 1))).integer(), length_of(n)) << n;
    expect_apart(n);
  }
}

TEST_F(WideRecords, AreReadFromTheFileWhenThereAreTooMany) {
  for (int n = 0; n < 400; ++n) {
    call("dbappend");
    call("fieldput", 1, std::string(1900, 'x') + std::to_string(n));
  }
  run(R"({DBGOTO(1), FIELDPUT(1, "first"), DBGOTO(3), FIELDPUT(1, "third")})");
  expect_rows_as_in_file();
}

}  // namespace
}  // namespace dv::test
