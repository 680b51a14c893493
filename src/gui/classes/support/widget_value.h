// A widget of the GUI layer held in an xBase value: a pointer value whose address is the widget's handle, as the memo
// editor passes its widget, or the handle as a number.
#pragma once

#include <cstdint>

#include "core/runtime.h"
#include "gui/layer/flat/main_window.h"

namespace dv {

// The handle in the value; 0, which finds no widget, for anything else.
inline WidgetHandle widget_handle_of(Value widget) {
  if (widget.type() == Type::pointer)
    return static_cast<WidgetHandle>(reinterpret_cast<intptr_t>(widget->payload.pointer));
  return widget.integer_or(0);
}

}  // namespace dv
