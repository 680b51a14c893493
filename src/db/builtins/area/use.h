#pragma once

#include "db/drivers/area/work_area.h"

namespace dv {

// The arguments of DBUSEAREA(). What is NIL is left to the driver and the settings.
struct UseRequest {
  Value new_area = false;
  Value driver = {};
  Value file = {};
  Value alias = {};
  Value shared = {};
  Value read_only = false;
};

// DBUSEAREA(): true when the table is open, and in the current area. Sets NETERR().
bool use_area(const UseRequest& request);

// The USE command, which also goes to the first record where that is set.
bool use_command(const UseRequest& request);

// An alias for a table that a command opens for itself: the prefix and the number of the process.
std::string scratch_alias(std::string_view prefix);

// Such a table, just opened in the current area. It is closed at the end of the scope at the latest, also by a BREAK.
class [[nodiscard]] ScratchTable : Pinned {
 public:
  ScratchTable() : driver_(current_area) {}
  ~ScratchTable();

  Value driver() const { return driver_; }
  WorkArea* area() const { return vgsAreaOfObject(driver_); }  // null once it is closed

  // False when something could not be written.
  bool close();

 private:
  DriverLink driver_;
};

}  // namespace dv
