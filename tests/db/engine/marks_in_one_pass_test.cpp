// Runs of deletion marks from random states of a wide table: the run in one pass against the records marked one after
// another, and the deleting walk against its general step.
#include <random>

#include "core/author/procedure.h"
#include "core/text/text.h"
#include "db/drivers/dbfidx/walk.h"
#include "db/engine/support/table_test.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"

namespace dv::test {
namespace {

// Windows of 131, of exactly 256 and of 238 records.
constexpr const char* kStructures[] = {R"({{"line","C",2000,0}})", R"({{"line","C",1023,0}})",
                                       R"({{"line","C",1100,0}})"};

class MarksInOnePass : public TableTest {
 protected:
  // A text for the field: now and then empty or of one byte, whose copies take no mark in place, else of any length.
  static std::string text(std::mt19937& random) {
    const uint32_t kind = random() % 24;
    const uint32_t size = kind == 0 ? 0 : kind == 1 ? 1 : kind < 5 ? 2 + random() % 20 : 20 + random() % 1981;
    return format("REPLICATE('%c', %u)", static_cast<char>('a' + random() % 26), size);
  }

  // So many changes, reads and moves of records, which leave the window, the gathered writes and the trimmed copies
  // (shortened, moved, not end to end) in some state.
  static std::string changes(std::mt19937& random, uint32_t records, uint32_t how_many) {
    std::string list = "NIL";
    for (uint32_t i = 0; i < how_many; ++i) {
      const std::string go_to = format(", DBGOTO(%u)", static_cast<uint32_t>(1 + random() % records));
      switch (random() % 7) {
        case 0: list += go_to + ", DBDELETE()"; break;
        case 1: list += go_to + ", DBRECALL()"; break;
        case 2: list += ", DBAPPEND(), FIELDPUT(1, " + text(random) + ")"; break;
        case 3:
          list += go_to + format(", DBEVAL({|| FIELDPUT(1, line)}, , , %u)", static_cast<uint32_t>(1 + random() % 60));
          break;
        case 4: list += go_to + format(", DBEVAL({|| line}, , , %u)", static_cast<uint32_t>(1 + random() % 60)); break;
        default: list += go_to + ", FIELDPUT(1, " + text(random) + ")"; break;
      }
    }
    return list;
  }

  // The texts of a table of between `least` and `least + spread - 1` records, and the changes made to it once filled.
  struct RandomTable {
    std::vector<std::string> texts;
    std::string setup;
  };
  static RandomTable random_table(std::mt19937& random, uint32_t least, uint32_t spread) {
    const auto records = static_cast<uint32_t>(least + random() % spread);
    RandomTable table;
    for (uint32_t n = 0; n < records; ++n) table.texts.push_back(text(random));
    table.setup = changes(random, records, random() % 12);
    return table;
  }

  // A table of `records` random texts, after `setup`.
  static void fill_randomly(const char* structure, std::span<const std::string> texts, const std::string& setup) {
    make("m", structure);
    EXPECT_TRUE(use("m"));
    for (const std::string& t : texts) {
      call("dbappend");
      run("FIELDPUT(1, " + t + ")");
    }
    run(setup);
  }

  static std::string logged_errors(ErrorLog& errors) {
    std::string seen;
    for (const ErrorLog::Entry& error : std::exchange(errors.entries, {})) {
      seen += format("error %d %s\n", static_cast<int>(error.number), error.description.c_str());
    }
    return seen;
  }

  static void expect_same(const std::string& general, const std::string& fast, const std::string& what) {
    if (fast == general) return;
    size_t at = 0;
    while (at < fast.size() && at < general.size() && fast[at] == general[at]) ++at;
    const size_t from = at > 300 ? at - 300 : 0;
    ADD_FAILURE() << what << ", differ at " << at << ":\n"
                  << general.substr(from, 600) << "\n----\n"
                  << fast.substr(from, 600);
  }
};

// From random states (the window holding the first record or taking it next, changes gathered before, under, within
// and below the run, appended records, a short diMaxRecCount), the run in one pass leaves the table as the marks of
// one record after another do, and so does the flush after it that fails or is torn.
TEST_F(MarksInOnePass, FromRandomStatesAsOneAfterAnother) {
  close();
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    std::mt19937 random(seed);
    const RandomTable filling = random_table(random, 120, 200);
    const auto records = static_cast<uint32_t>(filling.texts.size());
    const std::string gathered_changes = changes(random, records, random() % 6);
    const uint32_t buffer = 1 + random() % records;
    const uint32_t any_first = 2 + random() % (records + 3);
    const uint32_t most = random() % 3 == 0 ? 1 + random() % 80 : UINT32_MAX;
    const platform::FaultPlan failing{
        .operations = platform::kWrites,
        .nth = static_cast<int>(random() % 4),
        .effect = random() % 2 ? platform::FaultEffect::tear : platform::FaultEffect::fail};

    const auto marked = [&](bool in_one_pass) {
      fill_randomly(kStructures[seed % 3], filling.texts, filling.setup);
      std::string seen;
      {
        GatheredWrites gathered(state());
        run(gathered_changes + format(", DBGOTO(%u), line", buffer));
        DbfIdxState& table = state();
        // Where the run begins: in the window or next to it, at the dirty range's ends, or anywhere.
        std::mt19937 pick(seed);
        const RecordWindow& window = table.window;
        uint32_t first = any_first;
        const uint32_t where = pick() % 4;
        if (where < 2 && window.count > 0) first = window.first + pick() % (window.count + 1);
        if (where == 2 && window.is_dirty()) {
          first = (pick() % 2 ? window.dirty_end : window.dirty_first) + pick() % 5 - 2;
        }
        first = std::max(first, 2U);
        run(format("DBGOTO(%u)", first - 1));
        table.ucRecStat.found = table.bof = true;
        seen = "before\n" + kept_records();

        const DbfIdxState::RecordRoom room = table.record_room;
        if (pick() % 4 == 0) {
          (void)diMaxRecCount(table);
          table.record_room.records = first + pick() % 6;
        }
        uint32_t count = 0;
        if (in_one_pass) {
          while (const uint32_t run = store_following_marks(table, most - count, kDeletedMark)) count += run;
        } else {
          for (; count < most && marks_without_writing(table, table.recno + 1); ++count) {
            table.ucRecStat.found = table.bof = false;
            ++table.recno;
            EXPECT_TRUE(store_mark_without_buffer(table, kDeletedMark));
          }
        }
        table.record_room = room;
        seen += format("%u marked, bof %d found %d\n", count, table.bof, table.ucRecStat.found) + kept_records();
        const std::string file_before = read_file("m.dbf");
        platform::FaultInjection writes(failing);
        const bool finished = gathered.finish();
        seen += format("finished %d, %d writes\n", finished, writes.count());
        // What failed to get to the file leaves it as it was.
        if (!finished) {
          EXPECT_TRUE(read_file("m.dbf") == file_before) << "seed " << seed << " " << in_one_pass;
        }
      }
      seen += logged_errors(errors) + kept_records();
      close();
      return seen + read_file("m.dbf");
    };
    expect_same(marked(false), marked(true),
                format("seed %u: %s / %s, buffer %u, most %u", seed, filling.setup.c_str(), gathered_changes.c_str(),
                       buffer, most));
  }
}

// From random states and positions, with SET DELETED or without, a NEXT or none and a write that fails, the deleting
// walk ends as its general step ends.
TEST_F(MarksInOnePass, DeletingWalksFromRandomStatesAsTheGeneralStep) {
  close();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    const RandomTable filling = random_table(random, 100, 250);
    const auto records = static_cast<uint32_t>(filling.texts.size());
    std::string start = random() % 4 == 0 ? "SET(11, .T.)" : "SET(11, .F.)";
    start += random() % 3 == 0 ? ", DBGOTOP()" : format(", DBGOTO(%u)", static_cast<uint32_t>(1 + random() % records));
    if (random() % 3 == 0) start += ", line";
    if (random() % 4 == 0) start += ", FIELDPUT(1, " + text(random) + ")";
    const Value nil;
    const Value next = random() % 2 == 0 ? nil : Value(static_cast<int>(random() % 300));
    const int failing = static_cast<int>(random() % 4);

    const auto emptied = [&](Value step) {
      run("SET(11, .F.)");
      fill_randomly(kStructures[seed % 3], filling.texts, filling.setup);
      run(start);
      std::string seen;
      {
        platform::FaultInjection writes(platform::FaultPlan{.operations = platform::kWrites, .nth = failing});
        seen = show(call("dbeval", step, nil, nil, next)) + format(" %d writes\n", writes.count());
      }
      seen += logged_errors(errors) + kept_records() + run("{RECNO(), EOF(), BOF(), FOUND(), DELETED()}");
      close();
      run("SET(11, .F.)");
      return seen + rows_of("m") + read_file("m.dbf");
    };
    const BlockInfo info{.name = "emptying", .line = 7};
    const std::string stepped = emptied(make_block(info, [](Block&) { return call("dbdelete"); }));
    expect_same(stepped, emptied(make_block(info, delete_current_record)),
                format("seed %u: %s / %s", seed, filling.setup.c_str(), start.c_str()));
  }
}

}  // namespace
}  // namespace dv::test
