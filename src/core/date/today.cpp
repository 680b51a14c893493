#include "core/date/date.h"
#include "platform/clock.h"

namespace dv {

int vgs_curyear() { return platform::local_time().year; }
int vgs_curmonth() { return platform::local_time().month; }
int vgs_curday() { return platform::local_time().day; }

}  // namespace dv
