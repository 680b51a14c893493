#include "core/date/date.h"
#include "core/runtime.h"

namespace dv {

// DATEVALID(dDate): whether it is a date, and not the empty one.
DV_BUILTIN(datevalid) { return vgsDateValid(args[0].day()); }

}  // namespace dv
