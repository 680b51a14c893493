#include "terminal/debugger/strip.h"

#include <algorithm>
#include <optional>

#include "core/runtime.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_cursors.h"
#include "terminal/windows/window_list.h"

namespace dv {
namespace {

constexpr std::string_view kInvitation = " Enter expression, ? for help or Q to quit debugger ";

int activations = 0;
std::optional<CellWindow> output;  // none when there was no room: the application's screen serves then
std::optional<CellWindow> banner;

// Looked up each time, since an expression typed at the prompt may close the window that was current.
CellWindow& application_screen() {
  TerminalWindow* current = DvTui_winInit().current;
  return current != nullptr ? current->usable() : screen.base;
}

void write_into(CellWindow& window) {
  direct_output_to(window);
  vgs_tsavcoor();
}

CellWindow full_width_window(int rows) { return CellWindow(CellRect::at({}, rows, screen.base.cols())); }

CellWindow make_banner() {
  CellWindow line = full_width_window(1);
  line.fill(line.whole(), mapped_cell('*'));
  const int column = (line.cols() + 1) / 2 - static_cast<int>(kInvitation.size()) / 2;
  vgs_gmvwaddstr(&line, {0, std::max(column, 0)}, kInvitation);
  return line;
}

// A size that does not fit the screen leaves the window as it is.
void size_output(int rows) {
  if (rows < 1 || rows > screen.base.rows() || (output && output->rows() == rows)) return;
  CellWindow resized = full_width_window(rows);
  if (output) {
    resized.paste({}, *output);
    resized.move_cursor({std::min(output->cursor().row, rows - 1), output->cursor().col});
  }
  output = std::move(resized);
}

void show_strip() {
  const ScreenUpdate update;
  write_into(output ? *output : application_screen());
  show_window(*banner);
  show_window(*screen.stdscr);
}

void place_strip(StripPlace place, bool resize) {
  require_screen("DEBUGGER");
  if (!banner) banner = make_banner();
  if (resize || !output) size_output(std::max(place.rows, 1) - 1);
  const int top = std::clamp(place.top, 0, screen.base.rows() - 1);
  banner->move_to({top != 0 ? top : std::clamp(place.rows, 1, screen.base.rows()) - 1, 0});
  if (output) output->move_to({top != 0 ? top + 1 : 0, 0});
  show_strip();
}

}  // namespace

void activate_strip(StripPlace place) {
  place_strip(place, false);
  ++activations;
}

void move_strip(StripPlace place) { place_strip(place, true); }

void release_strip() {
  if (activations > 0) --activations;
  if (screen.stdscr == nullptr) return;
  activations > 0 ? show_strip() : write_into(application_screen());
}

void refresh_application_screen() {
  if (screen.stdscr == nullptr) return;
  const ScreenUpdate update;
  write_into(application_screen());
  if (DvTui_winInit().current != nullptr) DvTui_winCompose();  // the strip covered more than the current window
  show_window(*screen.stdscr);
  call("__dv2_frfr");
}

// AKTDEBWIN(nTop, nRows, [lResize]): activates the strip; with lResize, moves the one that is active.
DV_BUILTIN(aktdebwin) {
  const StripPlace place{args.integer_or(0, 0), args.integer_or(1, 0)};
  args.logical_or(2, false) ? move_strip(place) : activate_strip(place);
  return {};
}

// AKTAPPLWIN(): undoes one activation.
DV_BUILTIN(aktapplwin) {
  release_strip();
  return {};
}

// REFRAPPLWI(): repaints the application's screen.
DV_PROCEDURE(refrapplwi) {
  declare_private("current_win") = kNoWindow;
  refresh_application_screen();
  return {};
}

// TERMINALRO(), TERMINALCO(): the last row and column of the whole screen.
DV_BUILTIN(terminalro) { return call("max_row"); }
DV_BUILTIN(terminalco) { return call("max_col"); }

}  // namespace dv
