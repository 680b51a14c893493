#include "terminal/screen/output.h"

#include <algorithm>
#include <cstdio>

#include "builtins/picture/say.h"
#include "core/language/code_page.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "io/console/maps/terminal_maps.h"
#include "terminal/device/display.h"
#include "terminal/screen/colours.h"

namespace dv {
namespace {

bool moves_cursor(char byte) { return byte == '\b' || byte == '\t' || byte == '\r' || byte == '\n'; }

bool add(CellWindow* window, Cell cell, CellWindow::AtEnd at_end) {
  if (window != nullptr) return window->add(cell, at_end);
  std::putchar(byte_of(cell));
  return std::fflush(stdout) == 0;
}

void warn_of_overflow(std::string_view text, CellPos place) {
  DvTui_refresh();
  vgs_rte(Err::none, format("SAY/GET (warning): too many lines for '%.*s' at %d, %d", static_cast<int>(text.size()),
                            text.data(), place.row, place.col));
}

void write_wrapped(std::string_view text) {
  CellPos place = screen.cursor;
  screen.cursor.col += static_cast<int>(text.size());
  if (place.col >= screen.cols) return;
  const std::size_t width = screen.cols - place.col;
  bool overflowed = false;
  for (std::size_t done = 0; done < text.size(); done += width) {
    if (done > 0 && ++place.row >= screen.rows) {
      place.row = screen.rows - 1;
      if (!std::exchange(overflowed, true) && develop_mode()) warn_of_overflow(text, place);
    }
    DvTui_yx_out_str(place, text.substr(done, width));
    screen.cursor.row = place.row;
  }
}

}  // namespace

Cell mapped_cell(char byte) { return __scroutmap[static_cast<unsigned char>(byte)] | screen.cur_attribs; }

bool vgs_waddch(CellWindow* window, Cell cell) { return add(window, cell, CellWindow::AtEnd::stop); }

Cell vgs_winch(const CellWindow* window) { return window != nullptr ? window->at(window->cursor()) : 0; }

void vgs_gwaddstr(CellWindow* window, std::string_view text) {
  for (char byte : text) {
    if (!vgs_waddch(window, mapped_cell(byte))) return;
  }
}

bool vgs_gmvwaddstr(CellWindow* window, CellPos place, std::string_view text) {
  if (window != nullptr && !window->move_cursor(place)) return false;
  vgs_gwaddstr(window, text);
  return true;
}

void CURSES_DV_SGwaddstr(CellWindow* window, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char byte = text[i];
    if ((byte == '\r' || byte == '\n') && text.substr(i + 1).starts_with('\n')) continue;
    if (byte != '\a') {
      add(window, moves_cursor(byte) ? byte | screen.cur_attribs : mapped_cell(byte), CellWindow::AtEnd::scroll);
    } else if (window != nullptr) {
      display::ring_bell();
    }
  }
}

void write_console_text(std::string_view text) {
  if (screen.stdscr == nullptr) {
    screen.cursor.col += static_cast<int>(text.size());
    return CURSES_DV_SGwaddstr(nullptr, text);
  }
  screen.stdscr->move_cursor(screen.cursor);
  CURSES_DV_SGwaddstr(screen.stdscr, text);
  DvTui_setpos(screen.stdscr->cursor());
}

void DvTui_yx_out_str(CellPos place, std::string_view text) {
  std::string shown(text);
  if (enableSourceIso_terminalIo && !flags.sourceascii) vgsCodePageConvert(shown, kIsoToPc8);
  vgs_gmvwaddstr(screen.stdscr, place, shown);
}

void DvTui_yx_out_chr(CellPos place, char character) { DvTui_yx_out_str(place, {&character, 1}); }

void DvTui_devout(std::string_view text, const std::string& colour) {
  if (text.empty() || (vgs_flagto.device != kDeviceScreen && sgflag == FormatMode::plain)) return;
  const std::string kept(text);  // an error block may run below
  const ScopedColour in_colour(colour);
  write_wrapped(kept);
  DvTui_refresh();
}

void clr_w_blanks(CellWindow& window, const CellRect& region) {
  require_screen("REGION CLEAR");
  window.fill(region, mapped_cell(' '));
}

void _clr_screen(CellWindow* window, const CellRect& region) {
  if (window == nullptr) return;
  clr_w_blanks(*window, region);
  show_window(*window);
}

void DvTui_colorwin(const CellRect& region, CellWindow* window) {
  if (window == nullptr) return;
  window->recolour(region, screen.cur_attribs);
  show_window(*window);
}

}  // namespace dv
