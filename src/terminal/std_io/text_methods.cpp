// The class `_tStdIO`: text and its colours.
#include "core/language/code_page.h"
#include "core/settings.h"
#include "io/console/channels.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"
#include "terminal/std_io/terminal_std_io.h"

namespace dv {
namespace {

bool blink_state = false;

std::string in_screen_code_page(std::string text) {
  if (!flags.sourceascii) vgsCodePageConvert(text, kIsoToPc8);
  return text;
}

// For DvTui_yx_out_str, which may convert by itself.
std::string for_placing(std::string_view text) {
  return enableSourceIso_terminalIo ? std::string(text) : in_screen_code_page(std::string(text));
}

// A colour string, or NIL.
Value colour_text(Value colour) {
  if (colour.is_array() || colour.is_object()) return call("_arr2color", colour);
  return colour.is_text() ? colour : Value();
}

int recorded(Value self, Ivar coordinate) { return self[coordinate].integer(); }

void new_line(Value self) {
  if (!flags.console) return note_cursor(self, {recorded(self, stdio::kRow) + 1, 0});
  int row = screen.cursor.row + 1;
  if (screen.stdscr == nullptr) {
    vgs_waddch(nullptr, '\n');
  } else if (row >= screen.stdscr->rows()) {
    screen.stdscr->shift(screen.stdscr->whole(), 1, 0, mapped_cell(' '));
    row = screen.stdscr->rows() - 1;
  }
  DvTui_setpos({row, 0});
  note_cursor(self, {row, 0});
}

void write_line_part(Value self, std::string_view text) {
  const std::string converted = in_screen_code_page(std::string(text));
  write_console_text(vgs_flagto.outmode != 0 ? _raw_outMode(converted) : converted);
  note_cursor(self, screen.cursor);
}

void write_text(Value self, std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != text.npos; ++at) text.erase(at, 1);
  if (!flags.console) {
    return note_cursor(self,
                       {recorded(self, stdio::kRow), recorded(self, stdio::kColumn) + static_cast<int>(text.size())});
  }
  std::string_view rest = text;
  for (std::size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
    if (end > 0) write_line_part(self, rest.substr(0, end));
    new_line(self);
  }
  if (!rest.empty()) write_line_part(self, rest);
}

// qout([cText], [cColours]): a new line, then the text.
Value qout(Method& m) {
  const Drawing drawing;
  const ScopedColour colour(m.args.text_or(2, ""));
  new_line(m.self);
  if (!m.args.text_or(1, "").empty()) send(m.self, "qqout", m.args[1]);
  return {};
}

// qqout([cText], [cColours])
Value qqout(Method& m) {
  if (m.args.text_or(1, "").empty()) return {};
  const Drawing drawing;
  const ScopedColour colour(m.args.text_or(2, ""));
  write_text(m.self, m.args[1].string());
  return {};
}

// devout(cText, [cColours])
Value devout(Method& m) {
  const Drawing drawing;
  DvTui_devout(for_placing(m.args.text_or(1, "")), std::string(m.args.text_or(2, "")));
  return {};
}

// yxdisplay(nRow, nCol, cText, [x], [x], [colours]): leaves the cursor at the text's beginning.
Value yxdisplay(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2) || !m.args.is_text(3)) return {};
  const Drawing drawing;
  send(m.self, "setpos", m.args[1], m.args[2]);
  const ScopedColour colour(m.args[6].is_empty() ? "" : colour_text(m.args[6]).text_or(""));
  DvTui_yx_out_str(screen.cursor, for_placing(m.args.text(3)));
  DvTui_setpos(screen.cursor);
  return {};
}

// setcolor([colours], [lAsRgb]): the colours before.
Value setcolor(Method& m) {
  const Value before = call("_t_setcolo", colour_text(m.args[1]));
  return m.args.logical_or(2, false) ? call("color2rgb", before) : before;
}

// setblink([lBlink]): only remembered.
Value setblink(Method& m) { return std::exchange(blink_state, m.args.logical_or(1, blink_state)); }

Value pushscrattr(Method&) {
  DvTui_push_vidattr();
  return {};
}

Value popscrattr(Method&) {
  DvTui_pop_vidattr();
  DvTui_refresh();
  return {};
}

}  // namespace

void add_text_methods(Class& c) {
  c.method("qout", qout, 6)
      .method("qqout", qqout, 6)
      .method("devout", devout, 2)
      .method("yxdisplay", yxdisplay, 6)
      .method("setcolor", setcolor, 2)
      .method("colorselect", forwards_to("_t_colorse", 1), 1)
      .method("setblink", setblink, 1)
      .method("pushscrattr", pushscrattr)
      .method("popscrattr", popscrattr)
      .method("iscolor", [](Method& m) { return m.self[stdio::kHasColor]; });
}

}  // namespace dv
