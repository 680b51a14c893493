#include "terminal/debugger/stop.h"

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "terminal/keys/accepted_text.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/window_cursors.h"
#include "terminal/std_io/terminal_std_io.h"

namespace dv {
namespace {

constexpr std::string_view kDebuggerColour = "W/N";

CellPos application_cursor() {
  require_screen("DEBUGGER");
  vgs_trescoor();
  return screen.cursor;
}

// A mistyped expression is no business of the application's error block.
Value default_error_block() {
  return make_block({.parameters = 1}, [](Block& b) -> Value { return call("_deferror", b.param(0)); });
}

}  // namespace

DebuggerStop::DebuggerStop(StripPlace place)
    : cursor_(application_cursor()),
      cursor_visible_(DvTui_setcursor(true)),
      colours_(colour_setting()),
      attributes_(screen.cur_attribs),
      console_(std::exchange(flags.console, true)),
      input_(std::exchange(flags.input, true)),
      deferred_(screen.deferred),
      accepted_text_(accepted_text),
      error_block_(call("errorblock", default_error_block())) {
  DvTui_setcolor(kDebuggerColour);
  if (deferred_) call("dispend");
  activate_strip(place);
}

DebuggerStop::~DebuggerStop() {
  const ScreenUpdate update;
  restore_colours(colours_);  // first, as selecting a window keeps the current colours for it
  without_break([] { call("refrapplwi"); });
  release_strip();
  without_break([this] { call("errorblock", error_block_); });
  accepted_text = accepted_text_;
  screen.cur_attribs = attributes_;
  note_cursor(std_io(), cursor_);
  vgs_tsavcoor();
  DvTui_setcursor(cursor_visible_);
  flags.console = console_;
  flags.input = input_;
}

Value DebuggerStop::evaluate(const std::string& expression) const {
  restore_colours(colours_);
  const Value result = exp_eval(expression);
  DvTui_setcolor(kDebuggerColour);
  return result;
}

}  // namespace dv
