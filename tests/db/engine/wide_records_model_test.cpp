// A long random run of what writes wide records, checked at each step against a model of the table: no record ever
// shows bytes of another, in memory or in the file, however the record buffer was filled before, and what the table
// knows of where the buffer's blanks begin always holds.
#include <shapefil.h>

#include <array>
#include <optional>
#include <random>

#include "core/text/text.h"
#include "db/drivers/area/field_variable.h"
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

// Wide records from fields of at most 255 bytes, which is what another reader of the file understands.
enum Column { kA1, kA2, kA3, kA4, kA5, kB, kC, kN, kM, kD, kColumns };
constexpr std::array<size_t, kColumns> kWidths{250, 250, 250, 250, 250, 60, 1, 8, 10, 200};
constexpr Column kTexts[] = {kA1, kA2, kA3, kA4, kA5, kB, kC, kD};
constexpr Column kSdfColumns[] = {kA1, kA2, kA3, kA4, kA5, kB, kC};  // what a line of the text file reaches
constexpr size_t kSdfWidth = 5 * 250 + 60 + 1;
constexpr size_t kPackedRows = 250;  // PACK works in batches of 171 of these records

struct Row {
  std::array<std::string, kColumns> texts;  // C fields padded as FIELDGET gives them; the memo's text
  double n = 0;
  bool deleted = false;

  Row() {
    for (const Column column : kTexts) texts[column].assign(kWidths[column], ' ');
  }
};

struct Mode {
  bool shared;
  bool memo;
};

class WideRecordsModel : public TableTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    const char* const memo = GetParam().memo ? "'M'" : "'C'";
    create("t", std::string("{{'a1','C',250,0}, {'a2','C',250,0}, {'a3','C',250,0}, {'a4','C',250,0}, "
                            "{'a5','C',250,0}, {'b','C',60,0}, {'c','C',1,0}, {'n','N',8,2}, {'m',") +
                    memo + ",10,0}, {'d','C',200,0}}");
    if (!GetParam().shared) return;
    close();
    for (const char* alias : {"one", "two"}) {
      ASSERT_TRUE(call("dbusearea", true, Value(), "t", alias, true).is_true());
    }
  }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Empty, full or anything between, with blanks inside.
  std::string text(size_t width) {
    const int kind = below(6);
    const size_t length = kind == 0 ? 0 : kind == 1 ? width : static_cast<size_t>(below(static_cast<int>(width) + 1));
    std::string made(length, ' ');
    for (char& c : made) c = "abcxyz  "[below(8)];
    if (!made.empty()) made.back() = 'e';
    return made;
  }

  static int recno() { return call("recno").integer(); }
  static bool at_eof() { return call("eof").is_true(); }
  Row* current() { return at_eof() ? nullptr : &rows_.at(recno() - 1); }

  // In a shared table the buffer may hold what another area has changed since, until a lock reads it again.
  void see_others() {
    if (!GetParam().shared || at_eof()) return;
    call("rlock");
    call("dbunlock");
  }

  template <class Change>
  void locked(Change change) {
    if (GetParam().shared && !at_eof()) call("rlock");
    change();
    if (GetParam().shared) call("dbunlock");
  }

  void put_text(Row& row) {
    const Column column = kTexts[below(std::size(kTexts))];
    const std::string value = text(kWidths[column]);
    locked([&] { call("fieldput", column + 1, value); });
    row.texts[column] = value + std::string(kWidths[column] - value.size(), ' ');
  }

  void put_number(Row& row) {
    const double value = below(1000000) / 100.0;
    locked([&] { call("fieldput", kN + 1, value); });
    row.n = value;
  }

  void put_memo(Row& row) {
    if (!GetParam().memo) return;
    const std::string value = text(300);
    locked([&] { call("fieldput", kM + 1, value); });
    row.texts[kM] = value;
  }

  void mark(Row& row, bool deleted) {
    locked([&] { deleted ? call("dbdelete") : call("dbrecall"); });
    row.deleted = deleted;
  }

  void append_from_text_file() {
    std::string file;
    for (int lines = 1 + below(4); lines > 0; --lines) {
      const std::string line = "s" + text(kSdfWidth - 1);
      file += line + "\n";
      Row& row = rows_.emplace_back();
      size_t offset = 0;
      for (const Column column : kSdfColumns) {
        line.substr(std::min(offset, line.size()), kWidths[column]).copy(row.texts[column].data(), kWidths[column]);
        offset += kWidths[column];
      }
    }
    write_file("in.txt", file);
    EXPECT_TRUE(call("__dbappsdf", "in").is_true());
    if (GetParam().shared) call("dbunlock");
  }

  void pack() {
    ASSERT_TRUE(call("__dbpack").is_true());
    std::erase_if(rows_, [](const Row& row) { return row.deleted; });
  }

  void zap() {
    ASSERT_TRUE(send(driver(), "zap").is_true());
    rows_.clear();
  }

  void mark_all(bool deleted) {
    deleted ? send(driver(), "deleteall") : send(driver(), "recallall");
    for (Row& row : rows_) row.deleted = deleted;
  }

  // A table opened again has no copies of its records, so they come from the file.
  static void reopen() {
    const std::string alias = call("alias").string();
    call("dbclosearea");
    ASSERT_TRUE(call("dbusearea", false, Value(), "t", alias, GetParam().shared).is_true());
  }

  void step() {
    if (GetParam().shared && below(5) == 0) {
      call("dbselectarea", below(2) == 0 ? "one" : "two");
      see_others();
    }
    Row* const row = current();
    const int choice = below(1000);
    if (choice < 150) {
      locked([] { call("dbappend"); });
      rows_.emplace_back();
    } else if (choice < 400) {
      if (row) put_text(*row);
    } else if (choice < 450) {
      if (row) put_number(*row);
    } else if (choice < 490) {
      if (row) put_memo(*row);
    } else if (choice < 640) {
      call("dbskip", below(7) - 3);
    } else if (choice < 760) {
      call("dbgoto", 1 + below(static_cast<int>(rows_.size()) + 1));
    } else if (choice < 800) {
      below(2) == 0 ? call("dbgotop") : call("dbgobottom");
    } else if (choice < 880) {
      if (row) mark(*row, below(2) == 0);
    } else if (choice < 920) {
      call("dbcommit");
    } else if (choice < 930) {
      append_from_text_file();
    } else if (!GetParam().shared && choice < 934 && rows_.size() >= kPackedRows) {
      pack();
    } else if (!GetParam().shared && choice == 934 && below(2) == 0) {
      zap();
    } else if (!GetParam().shared && choice == 935) {
      mark_all(below(2) == 0);
    } else if (choice < 940) {
      reopen();
    }
    see_others();
  }

  // Where the table knows the record buffer to be blank from, it is: a search for a text that ends in no blank may
  // stop there.
  static void expect_blanks_where_known(Column column, const std::string& text, const std::string& where) {
    const std::optional<std::string_view> known = text_before_known_blanks(state().papFields[column]);
    ASSERT_TRUE(known) << where << ", field " << column + 1;
    ASSERT_LE(known->size(), text.size()) << where << ", field " << column + 1;
    ASSERT_EQ(std::string(*known).append(text.size() - known->size(), ' '), text) << where << ", field " << column + 1;
  }

  void expect_current(const std::string& where) {
    const Row blank;
    const Row& row = at_eof() ? blank : rows_.at(recno() - 1);
    for (const Column column : kTexts) {
      ASSERT_EQ(call("fieldget", column + 1).string(), row.texts[column]) << where << ", field " << column + 1;
      ASSERT_NO_FATAL_FAILURE(expect_blanks_where_known(column, row.texts[column], where));
    }
    ASSERT_EQ(call("fieldget", kN + 1).number(), row.n) << where;
    if (GetParam().memo) {
      ASSERT_EQ(call("fieldget", kM + 1).string(), row.texts[kM]) << where;
    }
    ASSERT_EQ(call("deleted").is_true(), row.deleted) << where;
  }

  // Each record read after another, which is where a restored record could keep the tail of the one before.
  void expect_all(const std::string& where) {
    const int from = recno();
    for (int n = 1; n <= std::ssize(rows_) + 1; ++n) {
      call("dbgoto", n);
      see_others();
      ASSERT_NO_FATAL_FAILURE(expect_current(where + ", record " + std::to_string(n)));
    }
    ASSERT_EQ(call("lastrec").integer(), std::ssize(rows_)) << where;
    call("dbgoto", from);
    see_others();
  }

  void expect_file_as_model() const {
    const std::unique_ptr<DBFInfo, void (*)(DBFHandle)> file(DBFOpen("t.dbf", "rb"), DBFClose);
    ASSERT_TRUE(file);
    ASSERT_EQ(DBFGetRecordCount(file.get()), std::ssize(rows_));
    for (int n = 0; n < std::ssize(rows_); ++n) {
      const Row& row = rows_[n];
      for (const Column column : kTexts) {
        ASSERT_EQ(DBFReadStringAttribute(file.get(), n, column), trimmed(row.texts[column]))
            << "record " << n + 1 << ", field " << column + 1;
      }
      ASSERT_EQ(DBFReadDoubleAttribute(file.get(), n, kN), row.n) << "record " << n + 1;
      ASSERT_EQ(DBFIsRecordDeleted(file.get(), n) != 0, row.deleted) << "record " << n + 1;
    }
  }

  std::mt19937 random_{20261228};
  std::vector<Row> rows_;
};

TEST_P(WideRecordsModel, EveryRecordIsWhatWasWrittenIntoIt) {
  constexpr int kSteps = 3000, kWalkEvery = 250;
  for (int n = 1; n <= kSteps; ++n) {
    step();
    const std::string where = "step " + std::to_string(n);
    ASSERT_NO_FATAL_FAILURE(expect_current(where));
    if (n % kWalkEvery == 0) {
      ASSERT_NO_FATAL_FAILURE(expect_all(where));
    }
  }
  ASSERT_NO_FATAL_FAILURE(expect_all("at the end"));
  call("dbcloseall");
  expect_file_as_model();
}

INSTANTIATE_TEST_SUITE_P(Tables, WideRecordsModel,
                         ::testing::Values(Mode{.shared = false, .memo = true}, Mode{.shared = false, .memo = false},
                                           Mode{.shared = true, .memo = true}),
                         [](const ::testing::TestParamInfo<Mode>& mode) {
                           return std::string(mode.param.shared ? "Shared" : "Exclusive") +
                                  (mode.param.memo ? "WithMemo" : "WithoutMemo");
                         });

}  // namespace
}  // namespace dv::test
