// Saving, restoring, scrolling and converting regions of the output window.
#include <algorithm>
#include <cstdlib>

#include "core/runtime.h"
#include "core/status.h"
#include "core/value/access.h"
#include "terminal/cells/cell_formats.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"
#include "terminal/screen/screen_values.h"

namespace dv {
namespace {

std::optional<CellWindow> last_saved_screen;

CellRect region_argument(Args args, int last_row, int last_col) {
  return {args.integer_or(0, 0), args.integer_or(1, 0), args.integer_or(2, last_row), args.integer_or(3, last_col)};
}

Value failure(Err number, std::string_view text) {
  vgs_rte(number, text);
  return false;
}

// The DOS conversions take a coordinate without its sign.
CellRect dos_region(Args args) {
  const auto magnitude = [&](int i, int fallback) {
    return held_to(std::abs(args.number_or(i, fallback)), 0, INT16_MAX, fallback);
  };
  const int last_row = vgmaxrow();
  const int last_col = vgmaxcol();
  return {magnitude(0, 0), magnitude(1, 0), std::min(magnitude(2, last_row), last_row),
          std::min(magnitude(3, last_col), last_col)};
}

void SETNEWCOLO(int attribute) {
  const int foreground = attribute % (1 << kDosBackgroundShift);
  const int background = (attribute >> kDosBackgroundShift) % kCellColours;
  DvTui_color_to(format("%d%s/%d", foreground, attribute & kDosBlink ? "*" : "", background));
}

// Cells before the first attribute other than 0 have the default colours.
CellWindow from_dos_screen(const CellRect& region, std::string_view bytes) {
  const ScopedColour colours("W/N");
  CellWindow window(region);
  unsigned char attribute = 0;
  for (int i = 0; i < region.rows() * region.cols(); ++i, bytes.remove_prefix(2)) {
    if (const unsigned char next = bytes[1]; next != std::exchange(attribute, next)) SETNEWCOLO(attribute);
    window.put({i / region.cols(), i % region.cols()}, mapped_cell(bytes[0]));
  }
  return window;
}

}  // namespace

// _T_SAVESCR([nTop], [nLeft], [nBottom], [nRight]): a screen value of the region. Corners that cross make an empty
// region, whose screen value RESTSCREEN puts back as nothing.
DV_BUILTIN(_t_savescr) {
  const CellWindow& window = require_screen("SAVE SCREEN");
  return new_svar(window.copy_of(held_to_screen(region_argument(args, screen.rows - 1, screen.cols - 1))));
}

// _T_RESTSCR(nTop, nLeft, nBottom, nRight, screen) or _T_RESTSCR(screen): puts the whole of it back at nTop, nLeft, or
// where it came from when it does not fit there.
DV_BUILTIN(_t_restscr) {
  CellWindow& window = require_screen("RESTORE SCREEN");
  const CellWindow* saved = window_of(args[args.count() == 1 ? 0 : 4]);
  if (saved == nullptr) return failure(Err::argument_type, "RESTSCREEN()");
  const CellPos wanted{args.integer_or(0, 0), args.integer_or(1, 0)};
  const CellRect terminal = screen.curscr.whole();
  const bool fits = terminal.contains(wanted) && terminal.contains(CellRect::at(wanted, saved->rows(), saved->cols()));
  window.paste(fits ? wanted : saved->origin(), *saved);
  show_window(window);
  return true;
}

// _T_XSAVESC(): SAVE SCREEN. Keeps the screen for RESTORE SCREEN, and answers a copy.
DV_BUILTIN(_t_xsavesc) {
  const CellWindow& window = require_screen("SAVE SCREEN");
  last_saved_screen.emplace(screen.curscr.whole()).paste({}, window);
  return new_svar(*last_saved_screen);
}

// _T_XRESTSC(): RESTORE SCREEN.
DV_BUILTIN(_t_xrestsc) {
  CellWindow& window = require_screen("RESTORE SCREEN");
  if (!last_saved_screen) return failure(Err::developer_warning, "screen not previously saved");
  window.paste({}, *last_saved_screen);
  show_window(window);
  return true;
}

// _T_SCROLL([nTop], [nLeft], [nBottom], [nRight], [nUp], [nLeftward]): without a distance it blanks the region.
DV_BUILTIN(_t_scroll) {
  require_screen("SCROLL");
  const CellRect region = region_argument(args, vgmaxrow(), vgmaxcol());
  if (region.empty()) {
    vgs_rte(Err::developer_warning, region.bottom < region.top
                                        ? format("SCROLL wrong par1 (%d) vs. par3 (%d)", region.top, region.bottom)
                                        : format("SCROLL wrong par2 (%d) vs. par4 (%d)", region.left, region.right));
    return {};
  }
  const int up = args.integer_or(4, 0);
  const int left = args.integer_or(5, 0);
  CellWindow& window = *screen.stdscr;
  window.shift(held_to_screen(region), up == 0 && left == 0 ? window.rows() : up, left, mapped_cell(' '));
  show_window(window);
  return true;
}

// _T_SCREEN2(screen): SCREEN2CHR().
DV_BUILTIN(_t_screen2) {
  if (const CellWindow* window = window_of(args[0])) {
    require_screen("Scr2Str()");
    if (const std::optional<std::string> text = Scr2Str(*window)) return *text;
  }
  return failure(Err::argument_type, "SCREEN2CHR()");
}

// _T_CHR2SCR(cScreen): CHR2SCREEN().
DV_BUILTIN(_t_chr2scr) {
  if (args.is_text(0)) {
    require_screen("Str2Scr()");
    if (std::optional<CellWindow> window = Str2Scr(args.text(0))) return new_svar(std::move(*window));
  }
  return failure(Err::argument_type, "CHR2SCREEN()");
}

// _T_SCRDOS2([nTop], [nLeft], [nBottom], [nRight], cDosScreen, [lShow]): the screen value of a DOS screen string.
DV_BUILTIN(_t_scrdos2) {
  const CellRect region = dos_region(args);
  if (region.empty() || !args.is_text(4) || args[4].is_empty()) return {};
  if (std::ssize(args.text(4)) < region.rows() * region.cols() * 2) return {};
  CellWindow cells = from_dos_screen(region, args[4].string());
  if (args.logical_or(5, true)) {
    require_screen("RESTORE SCREEN").paste(region.origin(), cells);
    send(std_io(), "setpos", region.bottom + 1, region.left);
  }
  return new_svar(std::move(cells));
}

// _T_SCRUNIX([nTop], [nLeft], [nBottom], [nRight], [screen]): the DOS screen string of a screen value or a region.
DV_BUILTIN(_t_scrunix) {
  const CellRect region = dos_region(args);
  if (region.empty()) return vgs_empty_str;
  const CellWindow* window = window_of(args.has(4) ? args[4] : new_svar(require_screen("SAVE SCREEN").copy_of(region)));
  return window != nullptr ? dos_screen(*window, region.rows(), region.cols(), screen.in_colour) : "";
}

}  // namespace dv
