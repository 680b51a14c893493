// One change to the current record of the current work area, made under a lock when others share the table.
#pragma once

#include "core/runtime.h"

namespace dv::browse {

// Locks the current record unless the table is exclusive or the record or the file is locked already; releases at
// its end only the lock that it took, so that the locks a program holds stay as they were.
class [[nodiscard]] RecordLock : Pinned {
 public:
  RecordLock();
  ~RecordLock();

  // Whether the change may be made. When another process holds the record, the user has been told.
  bool held() const { return held_; }
  void release();

 private:
  Held table_;
  int record_ = 0;
  bool taken_ = false;
  bool held_ = true;
};

// Tells the user that a change was not made because another process holds the record.
void tell_record_is_locked(int record);

}  // namespace dv::browse
