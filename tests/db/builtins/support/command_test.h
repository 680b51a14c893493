// A fixture for tests that work on tables through the language.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/eval/evaluator.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv::test {

// Each test has an empty folder, and fails on an error that it does not take from `errors`.
class CommandTest : public ::testing::Test {
 protected:
  void TearDown() override {
    call("dbcloseall");
    EXPECT_TRUE(errors.entries.empty()) << errors.last().description;
  }

  // The value of the last of a list of expressions.
  static std::string run(const std::string& expressions) { return show(exp_eval("(" + expressions + ")")); }

  // Creates a table and opens it exclusively in a new area.
  static void create(const std::string& name, std::string_view structure) {
    ASSERT_TRUE(call("dbcreate", name, exp_eval(structure)).is_true());
    ASSERT_TRUE(call("dbusearea", true, Value(), name).is_true());
  }

  // Appends each array of an array as a record.
  static void fill(std::string_view records) {
    for (const Value record : snapshot(exp_eval(records)).elements()) {
      call("dbappend");
      for (int i = 1; i <= record.size(); ++i) call("fieldput", i, record[i]);
    }
  }

  // The records of the current table, with trimmed texts and a "*" behind a deleted one.
  static std::string rows() {
    std::string shown;
    for (call("dbgotop"); !call("eof").is_true(); call("dbskip")) {
      const Value record = make_array();
      for (int i = 1; i <= call("fcount").integer(); ++i) {
        const Value value = call("fieldget", i);
        record.append(value.is_text() ? call("trim", value) : value);
      }
      shown += show(record) + (call("deleted").is_true() ? "*" : "");
    }
    return shown;
  }

  TempFolder folder;
  ErrorLog errors;
};

}  // namespace dv::test
