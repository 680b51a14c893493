// APPEND FROM a text file leaves the same table, in memory and on the disk, whether its lines go through the fast
// layer in front of the driver's messages or through the messages themselves, which a driver of a subclass always
// gets: the records, the count, the current record and its buffer, the flags, the gathered writes and the trimmed
// copies of wide records.
#include "db/drivers/dbfidx/direct_appends.h"

#include <gmock/gmock.h>

#include <optional>
#include <utility>

#include "db/builtins/support/command_test.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "platform/fault_injection.h"

namespace dv::test {
namespace {

// A driver that keeps every member of its parent, and so gets the messages.
DV_CLASS(_Messageddbf, messageddbfnew) { c.parent("dbfidx"); }

struct Case {
  const char* title;
  const char* structure;
  const char* text;
  const char* fields = "{}";
  const char* before = "";  // run on the open table first
  bool writes = false;      // the append writes the file on the way: each of its writes is made to fail in turn
};

// Lines of every length up to 100 bytes, and some that run past the field.
std::string lines(int count, size_t longest) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::string(static_cast<size_t>(i * 7 % 100), static_cast<char>('a' + i % 26)) + "\n";
    if (i % 40 == 39) text += std::string(longest, 'z') + "\n";
  }
  return text;
}

const std::string kWideLines = lines(30, 1400), kManyWideLines = lines(200, 4200), kManyLines = lines(600, 1200);
// 512 records of 1024 bytes, which the gathered writes hold 256 of.
const std::string kTwoWindowsOfLines = [] {
  std::string text;
  for (size_t i = 0; i < 512; ++i) text += std::string(i % 50, 'w') + "\n";
  return text;
}();

const Case kCases[] = {
    {"a short file", "{{'c', 'C', 10, 0}}", "abc\nde\n"},
    {"lines longer and shorter than the field", "{{'c', 'C', 5, 0}}", "abcdefgh\nab\n  x  \nabcde\n"},
    {"empty lines", "{{'c', 'C', 8, 0}}", "\n\nx\n\n"},
    {"a last line without a line break", "{{'c', 'C', 8, 0}}", "one\r\ntwo"},
    {"several fields", "{{'a', 'C', 3, 0}, {'b', 'C', 4, 0}, {'c', 'C', 2, 0}}", "aaabbbbcc\naab\n\n   b   c\n"},
    {"fields by name, in another order", "{{'a', 'C', 3, 0}, {'b', 'C', 4, 0}}", "bbbbaaa\nbb\n", "{'b', 'a'}"},
    {"fields beside a memo", "{{'a', 'C', 3, 0}, {'m', 'M', 10, 0}, {'b', 'C', 2, 0}}", "aaabb\nab\n"},
    {"a second append onto records already there", "{{'c', 'C', 6, 0}}", "second\nappend\n", "{}",
     "__DBAPPSDF('in'), DBGOTO(1)"},
    {"after a search that found a record", "{{'c', 'C', 6, 0}}", "first\nsecond\n", "{}",
     "__DBAPPSDF('in'), __DBLOCATE({|| .T.})"},
    {"a change still pending", "{{'c', 'C', 6, 0}}", "first\nsecond\n", "{}", "DBAPPEND(), FIELDPUT(1, 'change')"},
    {"fields beside a binary number, which a blank record holds as zeros",
     "{{'a', 'C', 4, 0}, {'i', '4', 4, 0}, {'b', 'C', 3, 0}}", "aaaabbb\nab\n\nxxxxyyy\n", "{'a', 'b'}"},
    {"wide records, which have trimmed copies", "{{'a', 'C', 1000, 0}, {'b', 'C', 300, 0}}", kWideLines.c_str()},
    {"wide records beside a binary number", "{{'a', 'C', 1100, 0}, {'i', '4', 4, 0}, {'b', 'C', 3, 0}}",
     kManyWideLines.c_str(), "{'a', 'b'}", "", true},
    {"more wide records than the gathered writes hold", "{{'line', 'C', 4111, 0}}", kManyWideLines.c_str(), "{}", "",
     true},
    // The change is stored into the window, which then has to be written before it can start again at the end.
    {"a change pending on a record far from the end", "{{'c', 'C', 1000, 0}}", kManyLines.c_str(), "{}",
     "__DBAPPSDF('in'), DBGOTOP(), FIELDGET(1), DBSKIP(), FIELDPUT(1, 'change')", true},
    {"some of the fields alone", "{{'a', 'C', 3, 0}, {'b', 'C', 4, 0}}", "aaabbbb\nxx\n\nyyy\n", "{'a'}"},
    {"a blank record appended after a change", "{{'c', 'C', 6, 0}}", "first\nsecond\n", "{}",
     "DBAPPEND(), FIELDPUT(1, 'x'), DBAPPEND()"},
    {"a change pending on the last record", "{{'c', 'C', 1000, 0}}", kManyLines.c_str(), "{}",
     "__DBAPPSDF('in'), DBGOBOTTOM(), FIELDPUT(1, 'last')", true},
    {"a change pending in a window read backward", "{{'c', 'C', 1000, 0}}", kManyLines.c_str(), "{}",
     "__DBAPPSDF('in'), DBGOBOTTOM(), DBSKIP(-1), DBSKIP(-1), FIELDPUT(1, 'change')", true},
    {"records that fill the gathered writes exactly", "{{'c', 'C', 1023, 0}}", kTwoWindowsOfLines.c_str(), "{}",
     "__DBAPPSDF('in')", true},
    {"wide records after a pack", "{{'a', 'C', 1000, 0}, {'b', 'C', 300, 0}}", kWideLines.c_str(), "{}",
     "__DBAPPSDF('in'), DBGOTO(31), DBDELETE(), DBGOTO(32), DBDELETE(), __DBPACK(), DBGOBOTTOM(), FIELDGET(1)", true},
};

class DirectAppendsTest : public CommandTest {
 protected:
  // Opens the table that `before` has prepared, with the driver given, and appends the text, with the n-th write of
  // the disk failing where `failing_write` is n.
  std::string append(const Case& c, const char* driver, int failing_write = 0) {
    EXPECT_TRUE(call("dbcreate", "t", exp_eval(c.structure)).is_true());
    EXPECT_TRUE(call("dbusearea", true, driver, "t", Value(), false).is_true());
    run(std::string("NIL") + (*c.before ? ", " : "") + c.before);
    std::optional<platform::FaultInjection> fault;
    if (failing_write > 0) fault.emplace(platform::FaultPlan{.operations = platform::kWrites, .nth = failing_write});
    std::string shown = run(std::string("__DBAPPSDF('in', ") + c.fields + ")") + "\n";
    struck_ = fault && fault->struck();
    fault.reset();
    for (const ErrorLog::Entry& error : std::exchange(errors.entries, {})) {
      shown += format("error %d: ", static_cast<int>(error.number)) + error.description + "\n";
    }
    shown += table_state(table_of(call("dbobject")));
    call("dbclosearea");
    return shown + "file [" + bytes(read_file("t.dbf")) + "]";
  }

  // Whether the layer is in front of the table as `append` opens it with the common driver.
  static bool layer_is_in_front(const Case& c) {
    EXPECT_TRUE(call("dbcreate", "t", exp_eval(c.structure)).is_true());
    EXPECT_TRUE(call("dbusearea", true, Value(), "t", Value(), false).is_true());
    run(std::string("NIL") + (*c.before ? ", " : "") + c.before);
    DbfIdxState& table = table_of(call("dbobject"));
    std::vector<BoundField> fields;
    std::vector<DirectAppends::Place> places;
    for (size_t i = 0; i < table.fields.size(); ++i) {
      if (table.fields[i].type != FieldType::character) continue;
      fields.emplace_back(current_area, static_cast<int>(i) + 1);
      places.push_back({table.fields[i].offset, table.fields[i].width()});
    }
    const bool in_front = DirectAppends(current_area, fields, places).is_in_front();
    call("dbclosearea");
    return in_front;
  }

  // All that the table's state holds of its records, after the command.
  static std::string table_state(DbfIdxState& table) {
    const RecordStatus& status = table.ucRecStat;
    const RecordWindow& window = table.window;
    std::string shown = format(
        "lastrec %u recno %u buffer %u bof %d eof %d found %d changed %d unreadable %d header due %d written %d"
        " counts %d neterr %d\ntasks %zu failed %d aborted %d\n",
        table.lastrec, table.recno, table.ulBufRec, table.bof, table.eof, status.found, status.changed,
        status.unreadable, status.header_due, status.written, table.ucWrCntPend, net_error, table.tasks.names.size(),
        table.tasks.failed, table.tasks.aborted);
    shown += "record [" + bytes(table.pucRec) + format("] blanks from %zu\n", table.rec_blanks_from);
    shown += "backup [" + bytes(table.pucBackup) + format("] blanks from %zu\n", table.backup_blanks_from);
    shown += "header [" + bytes(table.pucHdr.bytes()) + "]\nflags";
    for (const uint8_t flag : table.pucFldChg) shown += format(" %d", flag);
    shown += format("\nwindow %u+%u dirty %u-%u in file %u failed %u last read %u ahead %u %d\n", window.first,
                    window.count, window.dirty_first, window.dirty_end, window.count_in_file, window.failed_flushes,
                    window.last_read, window.ahead.record, window.ahead.taken);
    for (uint32_t i = 0; i < window.count; ++i) {
      shown += format("place %u blanks from %zu [", window.first + i, window.blanks_from[i]) +
               bytes({window.start + size_t{i} * table.usRecSize, table.usRecSize}) + "]\n";
    }
    for (uint32_t n = 1; n <= table.lastrec; ++n) {
      if (window.trimmed.holds(n)) shown += format("copy %u [", n) + bytes(window.trimmed.kept(n)) + "]\n";
    }
    return shown;
  }

  bool struck_ = false;  // by the last append's failing write

  // With any byte that is not printable as \xNN.
  static std::string bytes(std::string_view raw) {
    std::string shown;
    for (const char c : raw) shown += c >= ' ' && c <= '~' ? std::string(1, c) : format("\\x%02X", c & 0xFF);
    return shown;
  }
};

// Each write of the disk in turn fails: the command fails at the same place, with the same error, and leaves the same.
TEST_F(DirectAppendsTest, FailAsTheMessagesDo) {
  for (const Case& c : kCases) {
    if (!c.writes) continue;
    write_file("in.txt", c.text);
    for (int n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << c.title << ", write " << n);
      const std::string through_messages = append(c, "messageddbf", n);
      EXPECT_EQ(append(c, "dbfidx", n), through_messages);
      if (!struck_) break;
    }
  }
}

TEST_F(DirectAppendsTest, LeaveTheTableAsTheMessagesDo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    write_file("in.txt", c.text);
    EXPECT_TRUE(layer_is_in_front(c));
    const std::string through_messages = append(c, "messageddbf");
    EXPECT_EQ(append(c, "dbfidx"), through_messages);
  }
}

}  // namespace
}  // namespace dv::test
