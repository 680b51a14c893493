#pragma once

#include <gmock/gmock.h>

#include "core/bytes.h"
#include "core/settings.h"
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

  static void patch(const std::string& path, size_t offset, std::string_view bytes) {
    write_file(path, read_file(path).replace(offset, bytes.size(), bytes));
  }
};

}  // namespace dv::test
