#pragma once

#include <optional>

#include "core/author/value.h"
#include "core/settings.h"
#include "core/util/scope.h"

namespace dv {

// Of a command's COLOR and GUICOLOR clauses, the one that applies in the running mode; or NIL.
Value applicable_color(Value color, Value gui_color);

// Puts that colour in force for a scope.
class [[nodiscard]] CommandColor : Pinned {
 public:
  CommandColor(Value color, Value gui_color);
  ~CommandColor();

 private:
  ScopedValue<bool> gui_colors_{flags.gui_colors, flags.gui_colors};
  std::optional<Held> before_;
};

}  // namespace dv
