// The status-bar clock's tick, which the layer delivers to the clock item.
#include <utility>

#include "core/runtime.h"
#include "core/startup/console.h"
#include "gui/layer/flat/callbacks.h"

namespace dv {

void _bb_gstatbar_ClockCallback(DVvar* item, const char* text) {
  static bool lost = false;
  const Value clock(item);
  if (!clock.is_object() || !clock.is_a("_gStatBarItem")) {
    if (!std::exchange(lost, true)) write_error("StatusBar:Clock() item class variable lost\n");
    return;
  }
  if (lost) return;
  const TemporaryScope temporaries;
  put(clock, "data", text ? text : "");
  send(clock, "display");
}

}  // namespace dv
