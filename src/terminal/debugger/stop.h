// One stop in the debugger: the screen and the settings are the debugger's while it lasts, and the application's again
// when it ends, by return or by BREAK.
#pragma once

#include <string>

#include "core/author/value.h"
#include "core/util/scope.h"
#include "terminal/debugger/strip.h"
#include "terminal/screen/colours.h"

namespace dv {

class DebuggerStop : Pinned {
 public:
  explicit DebuggerStop(StripPlace place);
  ~DebuggerStop();

  // In the application's colours.
  Value evaluate(const std::string& expression) const;

  // What had to be changed for the debugger to be seen.
  bool enabled_console() const { return !console_; }
  bool ended_deferral() const { return deferred_; }

 private:
  CellPos cursor_;
  bool cursor_visible_;
  ColourSetting colours_;
  Cell attributes_;
  bool console_;
  bool input_;
  bool deferred_;
  std::string accepted_text_;
  Held error_block_;
};

}  // namespace dv
