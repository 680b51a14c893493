// The class `_gStdIO`: text, its colours, the cursor, boxes and scrolling, in cells of the application font.
#include <algorithm>
#include <string>

#include "builtins/number/rounding.h"
#include "core/settings.h"
#include "core/value/array.h"
#include "core/value/lifetime.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/layer/flat/screen.h"
#include "io/base/box_frames.h"
#include "io/console/colour/rgb_table.h"

namespace dv::gui_io {
namespace {

using namespace stdio;

constexpr int kDoubleFrameType = 2;
constexpr int kFrameSides = 8;  // the characters of a frame without its fill
constexpr int kDoubleGap = 3;   // pixels between the lines of a double frame
constexpr Rgb kDefaultForeground{0, 0, 0}, kDefaultBackground{255, 255, 255};
enum ColourItem : int { kStandardItem = 0, kEnhancedItem = 1 };

std::string current_colours = "N/W,W/N";
int selected_item = kStandardItem;

std::string item_text(std::string_view colours, int item) {
  for (int i = 0; i < item; ++i) {
    const size_t comma = colours.find(',');
    if (comma == colours.npos) return "";
    colours.remove_prefix(comma + 1);
  }
  return std::string(colours.substr(0, colours.find(',')));
}

QColor* toolkit_colour(Rgb rgb, Rgb fallback) {
  if (rgb == kNoRgb) rgb = fallback;
  return DVGUIColorInitRgb(rgb.red, rgb.green, rgb.blue);
}

double number_or(Value value, double fallback) { return value.is_numeric() ? value.number() : fallback; }

void new_line(Value self) {
  const double row = self[kRow].number_or(0) + 1, last = self[kMaxRow].number_or(0);
  if (row <= last) return note_cursor(self, row, 0);
  // The screen moves up a row, as a terminal's does.
  const Cell cell = cell_size();
  const Pixel end = pixel_of(last + 1, self[kMaxColumn].number_or(0) + 1);
  DvGuiScreen_scrollMove(kCurrentWindow, 0, 0, end.x, end.y, 0, cell.height);
  note_cursor(self, last, 0);
}

void write_text(Value self, std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != text.npos; ++at) text.erase(at, 1);
  const Colours colours = selected_colours();
  std::string_view rest = text;
  for (std::size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
    if (end > 0) draw_text_at(self[kRow].number_or(0), self[kColumn].number_or(0), rest.substr(0, end), colours);
    new_line(self);
  }
  if (rest.empty()) return;
  const double row = self[kRow].number_or(0), column = self[kColumn].number_or(0);
  note_cursor(self, row, column + draw_text_at(row, column, rest, colours));
}

// qout([cText], [cColours]): a new line, then the text.
// While GUI printing is on, the printer's page takes the output, and the screen only while the console is on.
Value printing_to_page() {
  return flags.print_gui && is_declared("_oprinter") ? Value(variable("_oprinter")) : Value();
}
bool to_screen() { return flags.console || !flags.print_gui; }

Value qout(Method& m) {
  if (const Value printer = printing_to_page(); printer.is_object()) send(printer, "guinewline");
  if (to_screen()) new_line(m.self);
  if (!m.args.text_or(1, "").empty()) send(m.self, "qqout", m.args[1], m.args[2]);
  return {};
}

// qqout([cText], [cColours])
Value qqout(Method& m) {
  if (m.args.text_or(1, "").empty()) return {};
  if (const Value printer = printing_to_page(); printer.is_object()) send(printer, "guitextout", m.args[1]);
  if (!to_screen()) return {};
  const ScopedValue colours(current_colours, m.args.is_text(2) ? std::string(m.args.text(2)) : current_colours);
  write_text(m.self, std::string(m.args.text(1)));
  return {};
}

// devout(cText, [cColours]): at the cursor, which moves past it.
Value devout(Method& m) {
  const ScopedValue colours(current_colours, m.args.is_text(2) ? std::string(m.args.text(2)) : current_colours);
  const double row = m.self[kRow].number_or(0), column = m.self[kColumn].number_or(0);
  note_cursor(m.self, row, column + draw_text_at(row, column, m.args.text_or(1, ""), selected_colours()));
  return {};
}

// yxdisplay(nRow, nCol, cText, [x], [x], [cColours]): leaves the cursor at the text's beginning.
Value yxdisplay(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2) || !m.args.is_text(3)) return {};
  const Colours colours = m.args.is_text(6) ? colours_of(m.args.text(6)) : selected_colours();
  draw_text_at(m.args.number(1), m.args.number(2), m.args.text(3), colours);
  note_cursor(m.self, m.args.number(1), m.args.number(2));
  return {};
}

// setcolor([cColours], [lAsRgb]): the colours before.
Value setcolor(Method& m) {
  const std::string before = current_colours;
  if (m.args.is_text(1)) current_colours = std::string(m.args.text(1));
  return m.args.logical_or(2, false) ? call("color2rgb", before) : Value(before);
}

Value colorselect(Method& m) {
  selected_item = std::max(0, m.args.integer_or(1, kStandardItem));
  return {};
}

// setpos([nRow], [nCol], [xUnit])
Value setpos(Method& m) {
  const Value unit = m.args[3];
  note_cursor(m.self, m.args.is_numeric(1) ? row_in_cells(m.args.number(1), unit) : m.self[kRow].number_or(0),
              m.args.is_numeric(2) ? column_in_cells(m.args.number(2), unit) : m.self[kColumn].number_or(0));
  return {};
}

// scroll([nTop], [nLeft], [nBottom], [nRight], [nUp], [nLeftward]): without a count it clears.
Value scroll(Method& m) {
  const double top = number_or(m.args[1], 0), left = number_or(m.args[2], 0);
  const double bottom = number_or(m.args[3], m.self[kMaxRow].number_or(0));
  const double right = number_or(m.args[4], m.self[kMaxColumn].number_or(0));
  const int up = m.args.integer_or(5, 0), leftward = m.args.integer_or(6, 0);
  if (up == 0 && leftward == 0) {
    clear_cells(top, left, bottom, right, selected_colours(), true);
    return {};
  }
  const Cell cell = cell_size();
  const Pixel from = pixel_of(top, left), to = pixel_of(bottom + 1, right + 1);
  DvGuiScreen_scrollMove(kCurrentWindow, from.x, from.y, to.x - from.x, to.y - from.y, leftward * cell.width,
                         up * cell.height);
  return {};
}

Value clearscr(Method& m) {
  send(m.self, "scroll");
  note_cursor(m.self, 0, 0);
  return {};
}

std::string frame_text(Value frame) {
  if (frame.is_text()) return frame.string();
  return vgsBoxFrameChars(frame.number_or(0) == kDoubleFrameType ? 2 : 1);
}

// A frame of lines through the middle of its cells; a double one has a second frame inside it.
void draw_frame(double top, double left, double bottom, double right, bool twice, const Colours& colours) {
  const Cell cell = cell_size();
  const Pixel corner = pixel_of(top, left), far = pixel_of(bottom, right);
  const int x1 = corner.x + cell.width / 2, y1 = corner.y + cell.height / 2;
  const int x2 = far.x + cell.width / 2, y2 = far.y + cell.height / 2;
  for (int inset = 0; inset <= (twice ? kDoubleGap : 0); inset += kDoubleGap) {
    const int points[] = {x1 + inset, y1 + inset, x2 - inset, y1 + inset, x2 - inset,
                          y2 - inset, x1 + inset, y2 - inset, x1 + inset, y1 + inset};
    for (int i = 0; i + 3 < static_cast<int>(std::size(points)); i += 2) {
      DVGUIDrawLinePlain(kCurrentWindow, points[i], points[i + 1], points[i + 2], points[i + 3], 1,
                         colours.foreground.get(), 0);
    }
  }
}

bool is_line_frame(const std::string& frame, bool& twice) {
  const std::string single = vgsBoxFrameChars(1), doubled = vgsBoxFrameChars(2);
  twice = frame.compare(0, kFrameSides, doubled, 0, kFrameSides) == 0;
  return twice || frame.compare(0, kFrameSides, single, 0, kFrameSides) == 0;
}

// A frame of other characters is written as text, corner and side in turn clockwise from the top left.
void draw_frame_text(double top, double left, double bottom, double right, const std::string& frame,
                     const Colours& colours) {
  const auto glyph = [&frame](int i) { return std::string_view(frame).substr(std::min<size_t>(i, frame.size()), 1); };
  for (double column = left + 1; column < right; ++column) {
    draw_text_at(top, column, glyph(1), colours);
    draw_text_at(bottom, column, glyph(5), colours);
  }
  for (double row = top + 1; row < bottom; ++row) {
    draw_text_at(row, right, glyph(3), colours);
    draw_text_at(row, left, glyph(7), colours);
  }
  draw_text_at(top, left, glyph(0), colours);
  draw_text_at(top, right, glyph(2), colours);
  draw_text_at(bottom, right, glyph(4), colours);
  draw_text_at(bottom, left, glyph(6), colours);
}

// dispbox(nTop, nLeft, nBottom, nRight, [cFrame | nType], [cColours])
Value dispbox(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2) || !m.args.is_numeric(3) || !m.args.is_numeric(4)) return {};
  const double top = m.args.number(1), left = m.args.number(2), bottom = m.args.number(3), right = m.args.number(4);
  const Colours colours = m.args.is_text(6) ? colours_of(m.args.text(6)) : selected_colours();
  const std::string frame = frame_text(m.args[5]);
  if (frame.size() > kFrameSides) clear_cells(top + 1, left + 1, bottom - 1, right - 1, colours);
  if (bool twice = false; is_line_frame(frame, twice)) {
    clear_cells(top, left, bottom, left, colours);
    clear_cells(top, right, bottom, right, colours);
    clear_cells(top, left, top, right, colours);
    clear_cells(bottom, left, bottom, right, colours);
    draw_frame(top, left, bottom, right, twice, colours);
  } else {
    draw_frame_text(top, left, bottom, right, frame, colours);
  }
  note_cursor(m.self, top + 1, left + 1);
  return {};
}

// setguicursor([nRow], [nCol], [nShape], ...): the cursor's record {row, col, shape, ...} before.
Value setguicursor(Method& m) {
  Var cursor = m.self[kGuiCursor];
  if (cursor.size() == 0) cursor = array_of(0, 0, 0, true, false, true, false);
  const Value before = cpy_var_deep(cre_tmpvar(), cursor);
  for (int i = 1; i <= 3; ++i) {
    if (m.args.is_numeric(i)) cursor[i] = m.args[i];
  }
  const Pixel at = pixel_of(cursor[1].number_or(0), cursor[2].number_or(0));
  DVGUISetCursor(kCurrentWindow, cursor[4].is_true(), at.x, at.y, cursor[3].integer_or(0), 1);
  return before;
}

// setcursor([nShape]): 0 hides the cursor, anything else shows the underscore.
Value setcursor(Method& m) {
  static int shape = 1;
  const int before = shape;
  if (m.args.is_numeric(1)) {
    shape = m.args.integer(1);
    send(m.self, "setguicursor", m.self[kRow], m.self[kColumn], shape == 0 ? -17 : -21);
  }
  return before;
}

Value refresh(Method&) {
  DVGUIRefreshScreen(kCurrentWindow, 0);
  return {};
}

}  // namespace

void ColorPairDeleter::operator()(QColor* colour) const { DVGUIColorDelete(colour); }

Colours colours_of(std::string_view colour_string, int item) {
  const std::string text = item_text(colour_string, item);
  const RgbPair pair = text.empty() ? RgbPair{} : vgsColorSpec2Rgb(Value(text));
  const Rgb background = pair.background == kNoRgb ? kDefaultBackground : pair.background;
  const Rgb foreground = pair.foreground == kNoRgb ? kDefaultForeground : pair.foreground;
  return {Colour(toolkit_colour(foreground, foreground)),
          Colour(toolkit_colour(background, background)),
          background.red,
          background.green,
          background.blue,
          foreground.red,
          foreground.green,
          foreground.blue};
}

Colours selected_colours() { return colours_of(current_colours, selected_item); }

int draw_text_at(double row, double column, std::string_view text, const Colours& colours) {
  if (text.empty()) return 0;
  const Pixel at = pixel_of(row, column);
  const std::string bytes(text);
  DVGUIDrawTextPlain(kCurrentWindow, bytes.c_str(), at.x, at.y, text_font(), colours.foreground.get(),
                     colours.background.get());
  return static_cast<int>(text.size());
}

void clear_cells(double top, double left, double bottom, double right, const Colours& colours, bool delete_widgets) {
  if (top > bottom || left > right) return;
  const Pixel from = pixel_of(top, left), to = pixel_of(bottom + 1, right + 1);
  DVGUISetBackground(kCurrentWindow, colours.red, colours.green, colours.blue);
  DVGUIClearScreenRegion(kCurrentWindow, from.x, from.y, to.x - from.x, to.y - from.y, 0, delete_widgets);
}

void add_output_methods(Class& c) {
  c.method("qout", qout, 6)
      .method("qqout", qqout, 6)
      .method("devout", devout, 2)
      .method("yxdisplay", yxdisplay, 6)
      .method("setcolor", setcolor, 2)
      .method("colorselect", colorselect, 1)
      .method("iscolor", answers(true))
      .method("setpos", setpos, 3)
      .method("scroll", scroll, 7)
      .method("clearscr", clearscr, 5)
      .method("dispbox", dispbox, 7)
      .method("setguicursor", setguicursor, 6)
      .method("setcursor", setcursor, 1)
      .method("refresh", refresh);
}

}  // namespace dv::gui_io
