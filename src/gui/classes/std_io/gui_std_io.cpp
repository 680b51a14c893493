// The class `_gStdIO`: the standard i/o object of GUI mode, which draws on the current screen window.
#include "gui/classes/std_io/gui_std_io.h"

#include <algorithm>

#include "builtins/number/rounding.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/flat/screen.h"

namespace dv::gui_io {
namespace {

using namespace stdio;

constexpr TraceBits kTraceLifetime = mask1(0x800);
constexpr int kDefaultRows = 25, kDefaultColumns = 80;
enum SizeQuery : int { kColumnsQuery = 3, kRowsQuery = 4 };

void require_gui_mode() {
  if (gui_mode()) return;
  const char* running = terminal_mode()                               ? "Terminal"
                        : vgsRuntimeStatus._GlobAppInit == kBasicMode ? "Basic"
                                                                      : "-unknown-";
  exit_with_message(format("\n\r--- Error in _gStdIO{}: Application is instantiated as %s, cannot use %s i/o mode\n\r",
                           running, "GUI"),
                    kLongPause, kExitFailedShutDown);
}

int application_measure(Name message, int fallback) {
  if (!application().is_object()) return fallback;
  const TemporaryScope temporaries;
  const int measured = cc_round2int(get(application(), message).number_or(fallback));
  return measured > 0 ? measured : fallback;
}

// The screen has at least the cells of a terminal's screen, also while its window shows fewer.
int screen_extent(int query, int least) {
  if (!application().is_object()) return least;
  const TemporaryScope temporaries;
  return std::max(cc_round2int(send(application(), "currsize", query, false).number_or(least)), least);
}

// initscreen([lReset]): the image is as large as the screen's cells before the window shows.
Value initscreen(Method& m) {
  DV_TRACE(kTraceLifetime, "%s stdio:InitScreen() %s\n", vgs_timestr(), vgsCallstack());
  const int rows = screen_extent(kRowsQuery, kDefaultRows), columns = screen_extent(kColumnsQuery, kDefaultColumns);
  const Cell cell = cell_size();
  m.self[kScreenHeight] = m.self[kMaxRow] = rows - 1;
  m.self[kScreenWidth] = m.self[kMaxColumn] = columns - 1;
  m.self[kColumnPixels] = cell.width;
  m.self[kRowPixels] = cell.height;
  m.self[kHasColor] = true;
  if (DVGUIGetImageWidth(kCurrentWindow) < columns * cell.width ||
      DVGUIGetImageHeight(kCurrentWindow) < rows * cell.height) {
    DVGUIResizeImage(kCurrentWindow, columns * cell.width, rows * cell.height);
  }
  return true;
}

void init(Method& m) {
  DV_TRACE(kTraceLifetime, "%s stdio:init() %s\n", vgs_timestr(), vgsCallstack());
  require_gui_mode();
  m.self[kDescription] = "GUI i/o";
  m.self[kNewLine] = "\n";
  m.self[kTypeahead] = settings.typeahead;
  m.self[kColorCount] = 16;
  m.self[kCurrentColors] = initial_colors();
  m.self[kDefaultColors] = initial_colors();
  send(m.self, "initscreen", false);
}

Value axit(Method&) {
  DV_TRACE(kTraceLifetime, "%s stdio:axit() %s\n", vgs_timestr(), vgsCallstack());
  DVGUISetCursor(kCurrentWindow, 0, 0, 0, -17, 1);
  return {};
}

}  // namespace

QFont* text_font() {
  static QFont* const fallback = DVGUIfontConstruct("", 0);
  QFont* font = _bb_gappwindow_appQFont();
  return font ? font : fallback;
}

Cell cell_size() {
  QFont* font = text_font();
  const Cell measured{std::max(DVGUIfontWidthMaxChar(font, "W"), 1), std::max(DVGUIfontHeight(font), 1)};
  return {application_measure("colsize", measured.width), application_measure("rowsize", measured.height)};
}

Pixel pixel_of(double row, double column) {
  const Cell cell = cell_size();
  return {cc_round2int(column * cell.width), cc_round2int(row * cell.height)};
}

void note_cursor(Value self, double row, double column) {
  self[kRow] = row;
  self[kColumn] = column;
  const Value shape = self[kGuiCursor].size() >= 3 ? self[kGuiCursor][3] : Value();
  const Pixel at = pixel_of(row, column);
  if (shape.is_numeric()) DVGUISetCursor(kCurrentWindow, 1, at.x, at.y, shape.integer(), 1);
}

}  // namespace dv::gui_io

namespace dv {

DV_CLASS(_gStdIO, _gstdionew) {
  c.parent("__StdIo")
      .method("init", gui_io::init, 1)
      .method("initscreen", gui_io::initscreen, 1)
      .method("axit", gui_io::axit);
  gui_io::add_output_methods(c);
  gui_io::add_region_methods(c);
  gui_io::add_input_methods(c);
}

}  // namespace dv
