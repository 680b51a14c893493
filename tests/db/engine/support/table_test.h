#pragma once

#include <gmock/gmock.h>

#include "core/bytes.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "db/builtins/support/command_test.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "platform/fault_injection.h"
#include "support/child.h"

namespace dv::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Use { exclusive, shared, reader };

// Works on the current area through the driver's own messages.
class TableTest : public CommandTest {
 protected:
  static bool use(const std::string& name, Use how = Use::exclusive) {
    return call("dbusearea", true, Value(), name, Value(), how != Use::exclusive, how == Use::reader).is_true();
  }
  static bool close() { return call("dbclosearea").is_true(); }

  // A closed table with these records.
  static void make(const std::string& name, std::string_view structure, std::string_view records = "{}") {
    create(name, structure);
    fill(records);
    close();
  }

  static Value driver() { return call("dbobject"); }
  static DbfIdxState& state() { return table_of(driver()); }

  template <class... A>
  static std::string ask(Name message, A&&... arguments) {
    return show(send(driver(), message, std::forward<A>(arguments)...));
  }

  // The records as another user would find them.
  static std::string rows_of(const std::string& name) {
    if (!use(name, Use::reader)) return "cannot open";
    const std::string shown = rows();
    close();
    return shown;
  }

  // All that the table keeps of its records: the buffer and the position, the window's places, the gathered writes,
  // what the file holds under them and the trimmed copies.
  static std::string kept_records() {
    const DbfIdxState& table = state();
    const RecordWindow& window = table.window;
    const FileImages& images = window.under_dirty;
    std::string shown =
        format("buffer %u blanks from %zu [", table.ulBufRec, table.rec_blanks_from) + table.pucRec +
        format("]\nwritten %d counts %d window %u+%u dirty %u-%u in file %u last read %u ahead %zu at %u of %u\n",
               table.ucRecStat.written, table.ucWrCntPend, window.first, window.count, window.dirty_first,
               window.dirty_end, window.count_in_file, window.last_read, window.read_ahead, table.recno, table.lastrec);
    for (uint32_t i = 0; i < window.count; ++i) {
      shown += format("place %u blanks from %zu [", window.first + i, window.blanks_from[i]) +
               std::string(window.start + size_t{i} * table.usRecSize, table.usRecSize) + "]\n";
    }
    shown += format("images complete %d ends", images.complete);
    for (const size_t end : images.ends) shown += format(" %zu", end);
    shown += " [" + images.bytes + "]\n";
    for (uint32_t n = 1; n <= table.lastrec + 2; ++n) {
      if (window.trimmed.holds(n)) shown += format("copy %u [", n) + std::string(window.trimmed.kept(n)) + "]\n";
    }
    return shown;
  }

  static void patch(const std::string& path, size_t offset, std::string_view bytes) {
    write_file(path, read_file(path).replace(offset, bytes.size(), bytes));
  }
};

}  // namespace dv::test
