#include "io/console/command_color.h"

#include "core/runtime.h"
#include "core/status.h"

namespace dv {

Value applicable_color(Value color, Value gui_color) {
  if (gui_mode() && !gui_color.is_empty()) return gui_color;
  return !color.is_empty() && (flags.gui_colors || !gui_mode()) ? color : Value();
}

CommandColor::CommandColor(Value color, Value gui_color) {
  const Value chosen = applicable_color(color, gui_color);
  if (chosen.is_nil()) return;
  if (gui_mode()) flags.gui_colors = true;
  before_.emplace(call("setcolor"));
  call("setcolor", chosen);
}

CommandColor::~CommandColor() {
  if (before_) without_break([&] { call("setcolor", *before_); });
}

}  // namespace dv
