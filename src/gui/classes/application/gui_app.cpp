// The class `_gApp`: starting the toolkit, and the size of a character cell in the application's font.
#include "gui/classes/application/gui_app.h"

#include <vector>

#include "builtins/number/rounding.h"
#include "core/frame/statement_hook.h"
#include "core/startup/console.h"
#include "core/startup/program.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/flat/main_window.h"

namespace dv {
namespace gui_app {
namespace {

constexpr const char* kAverageSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kAverageSampleLength = 36;
constexpr int kCellDecimals = 3;

enum DesktopUnit : int { kPixels = 1, kMillimetres = 2 };

const char* first_class_name = "";

[[noreturn]] void refuse(const std::string& complaint, int exit_code) {
  exit_with_message("\n--- " + complaint + "\n", kShortPause, exit_code);
}

void require_gui_build(const char* class_name) {
  if (vgsRuntimeStatus._GlobAppMode & kGuiMode) return;
  refuse(format("the program was not built for GUI mode, which the %s class needs", class_name), kExitWrongIoMode);
}

void create_toolkit() {
  static std::vector<std::string> words;
  static std::vector<char*> argv;
  words = run_info.arguments;
  for (std::string& word : words) argv.push_back(word.data());
  const std::string problem = DVGUIapplicDisplayProblem();
  if (!problem.empty() || DVGUIapplicCreate(static_cast<int>(argv.size()), argv.data()) == 0) {
    refuse("cannot start GUI mode: " + (problem.empty() ? std::string("the toolkit refused") : problem),
           kExitWrongIoMode);
  }
}

// The runtime's key waits and statements drive the toolkit through this.
int pump(int milliseconds) {
  DVGUIapplicProcessEvents(milliseconds);
  return 0;
}

struct Direction {
  Ivar cell_pixels;
};
constexpr Direction kDown{kRowPixels}, kAcross{kColumnPixels};

template <const Direction& direction>
Value to_pixels(Method& m) {
  return cc_round2int(m.args.number_or(1, 0) * m.self[direction.cell_pixels].number());
}

template <const Direction& direction>
Value to_cells(Method& m) {
  const double cell = m.self[direction.cell_pixels].number();
  return call("round", cell > 0 ? m.args.number_or(1, 0) / cell : 0, kCellDecimals);
}

// The cell's size, measured again when the font has changed.
template <const Direction& direction>
Value cell_size(Method& m) {
  const Value font = m.self[kFont];
  if (font.is_object() && get(font, "changed").is_true()) {
    measure_cells(m.self);
    put(font, "changed", false);
  }
  return m.self[direction.cell_pixels];
}

QFont* font_of(Method& m) {
  QFont* font = toolkit_font(m.args[1]);
  return font ? font : toolkit_font(m.self[kFont]);
}

Value column_width_of(Method& m) {
  QFont* font = font_of(m);
  return font ? DVGUIfontWidthChar(font, kAverageSample) / kAverageSampleLength : 0;
}

Value row_height_of(Method& m) {
  QFont* font = font_of(m);
  return font ? DVGUIfontHeight(font) : 0;
}

enum DesktopSide : int { kWidth = 1, kHeight = 2 };

template <int (*pixels)(), DesktopSide side>
Value desktop_extent(Method& m) {
  if (m.args.integer_or(1, kPixels) == kMillimetres) return DVGUIDesktopSizeMm(side);
  return pixels();
}

void init(Method& m) {
  require_gui_build("_gApp");
  m.self[kArguments] = program_arguments();
  start_gui("_gApp");
}

Value axit(Method&) {
  if (--_GlobAppLinks == 0) DVGUIapplicExit(0);
  return {};
}

// At the end of the program the application lets its fonts go; a font that it held last frees its toolkit font.
Value axitreset(Method& m) {
  m.self[kFont] = Value();
  m.self[kWindowFont] = Value();
  return {};
}

}  // namespace

Value program_arguments() {
  const Value arguments = make_array();
  for (const std::string& argument : run_info.arguments) arguments.append(argument);
  return arguments;
}

void start_gui(const char* class_name) {
  require_gui_build(class_name);
  if (vgsRuntimeStatus._GlobAppInit != kNoIoMode) {
    refuse(format("cannot start GUI mode: the %s class was already instantiated", first_class_name), kExitWrongIoMode);
  }
  create_toolkit();
  ++_GlobAppLinks;
  first_class_name = class_name;
  _GlobProcessEventsPtr = pump;
  declare_public("_appiotype") = "G";
}

void measure_cells(Value self) {
  QFont* font = toolkit_font(self[kFont]);
  if (!font) return;
  self[kColumnPixels] = std::max(1, DVGUIfontWidthChar(font, kAverageSample) / kAverageSampleLength);
  self[kRowPixels] = std::max(1, DVGUIfontHeight(font));
}

}  // namespace gui_app

DV_CLASS(_gApp, _gappnew) {
  using namespace gui_app;
  c.public_name("Applic")
      .variable(kArguments, Type::array)
      .exported(kColumnPixels, Type::integer, 8)
      .exported(kRowPixels, Type::integer, 16)
      .variable(kFont)
      .variable(kWindowFont)
      .variable(kAttributes, Type::integer)
      .variable(kMouseColumn)
      .variable(kMouseRow)
      .property("font",
                {.place = kFont, .accepts = only(Type::object), .after = [](Method& m) { measure_cells(m.self); }})
      .property("fontwindow", {.place = kWindowFont, .accepts = only(Type::object)})
      .read_only("attrib", kAttributes)
      .access("apptype", [](Method&) { return std::string(1, vgsIoModeLetter()); })
      .access("colsize", cell_size<kAcross>)
      .access("rowsize", cell_size<kDown>)
      .method("colsize", cell_size<kAcross>)
      .method("rowsize", cell_size<kDown>)
      .method("init", init)
      .method("axit", axit)
      .method("axitreset", axitreset)
      .method("prgargs", [](Method& m) { return m.self[kArguments]; })
      .method("col2pixel", to_pixels<kAcross>, 1)
      .method("row2pixel", to_pixels<kDown>, 1)
      .method("pixel2col", to_cells<kAcross>, 1)
      .method("pixel2row", to_cells<kDown>, 1)
      .method("colsizedef", column_width_of, 1)
      .method("rowsizedef", row_height_of, 1)
      .method("desktopwidth", desktop_extent<DVGUIapplicDesktopWidth, kWidth>, 1)
      .method("desktopheight", desktop_extent<DVGUIapplicDesktopHeight, kHeight>, 1)
      .method(
          "mcol",
          [](Method& m) {
            return m.args.logical_or(2, false) ? m.self[kMouseColumn] = m.args[1] : m.self[kMouseColumn];
          },
          2)
      .method(
          "mrow",
          [](Method& m) { return m.args.logical_or(2, false) ? m.self[kMouseRow] = m.args[1] : m.self[kMouseRow]; }, 2);
}

}  // namespace dv
