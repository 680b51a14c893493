// The class `_tApp`: the console's measures, and the size of a cell in pixels.
#include "terminal/application/terminal_app.h"

#include "core/debugger/state.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/program.h"
#include "core/startup/quit.h"
#include "io/console/unit_argument.h"
#include "terminal/device/display.h"

namespace dv {
namespace terminal_app {
namespace {

constexpr int kDesktopCacheSize = 8;
constexpr double kMmPerCm = 10;
constexpr double kMmPerInch = 25.4;
constexpr int kCellDecimals = 3;

const char* first_class_name = "";

// What tells the height from the width.
struct Direction {
  Ivar cell_pixels;
  Metric cells, pixels, millimetres, client_pixels;
  int cache;  // where in the desktop cache its cells are; pixels and millimetres follow
};

constexpr Direction kDown{kRowPixels, kVisibleRows, kWorkAreaBottom, kHeightMm, kClientHeight, 1};
constexpr Direction kAcross{kColumnPixels, kVisibleColumns, kWorkAreaRight, kWidthMm, kClientWidth, 4};

Value measured(Value self, Metric metric, int cache) {
  Var cached = self[kDesktopSize][cache];
  if (cached.number_or(0) <= 0) cached = self[kConsoleSize][metric];
  return cached;
}

Value desktop_extent(Value self, const Direction& direction, int unit) {
  const auto millimetres = [&] { return measured(self, direction.millimetres, direction.cache + 2); };
  switch (unit) {
    case kUnitNone: return measured(self, direction.cells, direction.cache);
    case kUnitMm: return millimetres();
    case kUnitCm: return millimetres().number() / kMmPerCm;
    case kUnitInch: return millimetres().number() / kMmPerInch;
    default: return measured(self, direction.pixels, direction.cache + 1);
  }
}

// desktopheight([unit]) and desktopwidth()
template <const Direction& direction>
Value desktop(Method& m) {
  return desktop_extent(m.self, direction, vgsIoCheckUnit(m.args[1]));
}

template <const Direction& direction>
Value desktop_cells(Method& m) {
  return desktop_extent(m.self, direction, kUnitNone);
}

// desktopsize([unit]): {height, width}.
Value desktopsize(Method& m) {
  return array_of(send(m.self, "desktopheight", m.args[1]), send(m.self, "desktopwidth", m.args[1]));
}

// rowsizedef() and colsizedef(): takes the size of a cell from the console.
template <const Direction& direction>
Value measure_cell(Method& m) {
  const double pixels = m.self[kConsoleSize][direction.client_pixels].number();
  const double cells = m.self[kConsoleSize][direction.cells].number();
  return m.self[direction.cell_pixels] = pixels > 0 && cells > 0 ? call("round", pixels / cells, 0) : Value(1);
}

template <const Direction& direction>
Value to_pixels(Method& m) {
  return call("round", m.args[1] * m.self[direction.cell_pixels], 0);
}

template <const Direction& direction>
Value to_cells(Method& m) {
  return call("round", m.param(1) / m.self[direction.cell_pixels], kCellDecimals);
}

Property cell_size(Ivar pixels) {
  return {.place = pixels,
          .accepts = at_least(1),
          .after = [](Method& m) { m.self[kDirty] = true; },
          .answers = Answer::previous};
}

DVvar* show_debugger(int argc, DVvar** argv) {
  return call_with(std::string_view(run_info.program.terminal_debugger), {argc, argv});
}

void init(Method& m) {
  require_terminal_build("_tApp");
  m.self[kArguments] = program_arguments();
  claim_application("_tApp");
  start_terminal(m.self);
}

Value axit(Method&) {
  --_GlobAppLinks;
  return {};
}

}  // namespace

void refuse(const std::string& complaint, int exit_code) {
  const std::string caller = format("%s/%d", call("procname").string().c_str(), call("procline").integer());
  display::suspend();
  exit_with_message("\n--- Error in " + caller + ": " + complaint + format(" with ret.code %d ...\n\r\n", exit_code),
                    kLongPause, exit_code);
}

void require_terminal_build(const char* class_name) {
  OpenConsole();
  const IoMode linked = vgsRuntimeStatus._GlobAppMode;
  if (linked & kTerminalMode) return;
  refuse(format("the main program was compiled with\n the -io=%s switch which is incompatible to Terminal i/o class "
                "%s{}.\n Exiting",
                linked & kGuiMode     ? "GUI"
                : linked & kBasicMode ? "Basic"
                                      : "?unknown",
                class_name),
         kExitWrongIoMode);
}

void claim_application(const char* class_name) {
  if (vgsRuntimeStatus._GlobAppInit != kNoIoMode) {
    refuse(format("the %s class was already\n--- instantiated, exiting", first_class_name), kExitWrongIoMode);
  }
  vgsRuntimeStatus._GlobAppInit = kTerminalMode;
  ++_GlobAppLinks;
  first_class_name = class_name;
}

Value program_arguments() {
  const Value arguments = make_array();
  for (const std::string& argument : run_info.arguments) arguments.append(argument);
  return arguments;
}

void start_terminal(Value self) {
  if (*run_info.program.terminal_debugger != '\0') ptrDebugger = show_debugger;
  declare_public("_appiotype") = "T";
  self[kDesktopSize] = call("afill", make_array(kDesktopCacheSize), 0);
  self[kConsoleSize] = call("consolesize", "T");
  send(self, "rowsizedef");
  send(self, "colsizedef");
  vgsRuntimeStatus._oStdIO = declare_constant("_ostdio", call("_tstdionew"));
}

}  // namespace terminal_app

DV_CLASS(_tApp, _tappnew) {
  using namespace terminal_app;
  c.public_name("Applic")
      .variable(kConsoleSize)
      .variable(kDesktopSize, Type::array)
      .variable(kArguments, Type::array)
      .exported(kColumnPixels, Type::integer)
      .exported(kRowPixels, Type::integer)
      .variable(kDirty, Type::logical)
      .variable(kFont)
      .property("colsize", cell_size(kColumnPixels))
      .property("rowsize", cell_size(kRowPixels))
      .property("font", {.place = kFont, .accepts = only(Type::object), .answers = Answer::nil})
      .access("apptype", [](Method&) { return std::string(1, vgsIoModeLetter()); })
      .access("desktophei", desktop_cells<kDown>)
      .access("desktopwid", desktop_cells<kAcross>)
      .read_only("desktopxdp", {kConsoleSize, kHorizontalDpi})
      .read_only("desktopydp", {kConsoleSize, kVerticalDpi})
      .method("init", init)
      .method("axit", axit)
      .method("prgargs", [](Method& m) { return m.self[kArguments]; })
      .method("rowsizedef", measure_cell<kDown>)
      .method("colsizedef", measure_cell<kAcross>)
      .method("row2pixel", to_pixels<kDown>, 1)
      .method("col2pixel", to_pixels<kAcross>, 1)
      .method("pixel2row", to_cells<kDown>, 1)
      .method("pixel2col", to_cells<kAcross>, 1)
      .method("desktopheight", desktop<kDown>, 2)
      .method("desktopwidth", desktop<kAcross>, 2)
      .method("desktopsize", desktopsize, 1)
      .method("desktopsizeavail", desktopsize, 1);
}

}  // namespace dv
