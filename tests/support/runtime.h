// Looking at values and run-time errors from a test.
#pragma once

#include <string>
#include <vector>

#include "core/runtime.h"

namespace dv::test {

// A value in the notation of the .cases tables: NIL, .T., 3.5, "text", d:20141231, {1, 2}.
std::string show(Value value);

// While it lives, every reported error is recorded in place of being handled, and the program goes on.
class ErrorLog : Pinned {
 public:
  struct Entry {
    Err number;
    std::string description;
  };

  ErrorLog();
  ~ErrorLog();

  // The numbers recorded since the last call.
  std::vector<int> take();

  Entry last() const { return entries.empty() ? Entry{} : entries.back(); }

  std::vector<Entry> entries;

 private:
  Held previous_block_;
};

}  // namespace dv::test
