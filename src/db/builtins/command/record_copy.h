// Copying records from one table to the end of another: the common part of APPEND FROM and COPY TO.
#pragma once

#include <vector>

#include "db/drivers/area/field_variable.h"
#include "db/drivers/scope.h"

namespace dv {

struct FieldCopy {
  BoundField from, to;
  Value converted = {};  // a block that reads the value in place of `from`, where the types differ
  bool is_memo = false;  // an empty text is not written, so that it takes no room
};

// Copies the records in scope with their deletion marks. It stops at the first that cannot be written, and then
// answers false; a refused append is reported in the name of `command`.
bool copy_records(Value source, Value target, const std::vector<FieldCopy>& fields, const CommandScope& scope,
                  const char* command);

// Holds a file lock on a shared table while a command reads it, where the settings ask for that.
class [[nodiscard]] SourceLock : Pinned {
 public:
  explicit SourceLock(Value driver);
  ~SourceLock();

 private:
  Value driver_;
  int wait_;
  bool held_ = false;
};

}  // namespace dv
