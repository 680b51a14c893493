// `dataserver` is the abstract parent of every table driver: `c.parent(kDataServer)`. It declares all the messages and
// properties of a table, and `cargo`. What a driver does not override raises 343 (a method) or 344 (a property).
//
// The class function of the driver NAME is NAMENEW(cFile, lShared, lReadonly, cDriver, NIL, lNewArea).
#pragma once

#include "core/author/value.h"

namespace dv {

inline constexpr const char* kDataServer = "dataserver";
constexpr char kDriverClassLetter = 'D';

// What `noivarget` and `noivarput` do in `dataserver`: error 344. Answers the driver.
Value report_missing_property(Value driver, std::string_view name);

// The driver that tables are opened with unless one is named; empty before the start-up has set it.
const std::string& default_driver_name();

// The class function of the named driver, or of the default one when `name` is no text or is blank. Null after
// error 320.
struct DriverClass {
  std::string name;
  Function create;
};
DriverClass find_driver(Value name);

// A new driver object without a table, or NIL.
Value vgsGetDefObject(Value name);

}  // namespace dv
