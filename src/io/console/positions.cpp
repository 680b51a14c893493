#include "io/console/positions.h"

#include <cstdlib>

#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

// How the edges in one direction are placed. The offsets are global settings.
struct EdgeRules {
  const Dimension& dimension;
  Name last_position;
  Edge near, far;
  int near_offset, far_offset;
};
constexpr EdgeRules kRowEdges{kVertical, "maxrow", Edge::top, Edge::bottom, 43, 44};
constexpr EdgeRules kColumnEdges{kHorizontal, "maxcol", Edge::left, Edge::right, 45, 46};
constexpr int kOffsetsApply = 41;

// A logical is taken at its word in every mode.
bool means_pixels(Value unit) { return unit.is_logical() ? unit.logical() : in_pixels(unit); }

int to_pixels(const Dimension& dimension, Value position, Value unit) {
  const Value app = app_object();
  if (app.is_nil()) return 0;
  if (means_pixels(unit)) return position.integer_or(0);
  if (unit.is_logical()) return send(app, dimension.cells_to_pixels, position).integer_or(0);
  return unit_to_pixels(dimension, position, vgsIoCheckUnit(unit)).integer_or(0);
}

// (xPosition, xOtherwise, [xUnit], [lNegativeToo])
int argument_in_pixels(const Dimension& dimension, Args args) {
  if (args.is_numeric(0) && args.logical_or(3, false)) return to_pixels(dimension, args[0], args[2]);
  return position_in_pixels(dimension, args[0], args[1], args[2]);
}

// A negative `mode` is a far edge that gets no offset.
int place_edge(const EdgeRules& rules, int mode, Value position, int default_pixels, Value unit, bool with_offset) {
  const bool near = Edge{mode} == rules.near, far = Edge{mode} == rules.far;
  const bool pixels = in_pixels(unit);
  const bool given = position.is_numeric() && position.number() > (near ? -1 : 0);
  // Wide enough for a position at the end of the integers and what is added to it.
  int64_t result = given ? position_in_pixels(rules.dimension, position, 0, unit) : default_pixels;
  if (!pixels && Edge{std::abs(mode)} == rules.far) result += cells_to_pixels(rules.dimension, 1).integer();
  if (!pixels && result > 0 && with_offset && (near || far)) {
    result += vgsGlobSettingI(near ? rules.near_offset : rules.far_offset, 0);
  }
  const int64_t last = call(rules.last_position, true).integer_or(0);
  return static_cast<int>(std::max<int64_t>(0, std::min(result, last)));
}

// (xPosition, nDefault, xUnit, nEdge, [lSetting]): a logical names no setting, and so switches the offsets off.
int edge_argument(const EdgeRules& rules, Args args) {
  const bool with_offset = !args[4].is_logical() && vgsGlobSettingL(kOffsetsApply, false);
  return place_edge(rules, args.integer_or(3, 0), args[0], args.integer_or(1, 0), args[2], with_offset);
}

void report_wrong_mode(const std::string& modes, const std::string& what) {
  write_error(format("\n\r*** ERROR *** in %s/%d\n\r", call("procname", 0).string().c_str(),
                     call("procline", 0).integer_or(0)));
  if (vgsRuntimeStatus._GlobAppInit == kNoIoMode) {
    write_error(format("*** Application is not instantiated yet, cannot process %s\n\r", what.c_str()));
  } else {
    write_error(
        format("*** Wrong i/o type, cannot process %s%s since instantiated is %c%s\n\r"
               "*** best to recompile all sources with the same -io= switch\n\r",
               modes.c_str(), what.c_str(), ascii_lower(vgsIoModeLetter()), what.c_str()));
  }
  pause_for_reader(kShortPause);
}

}  // namespace

bool in_pixels(Value unit) {
  const bool asked = unit.is_numeric() ? unit.number() == static_cast<int>(kUnitPixel) : unit.logical_or(flags.pixel);
  if (!asked || gui_mode()) return asked;
  vgs_rte(Err::developer_warning, format("Note: conversion to pixel;not possible in mode '%c'", vgsIoModeLetter()));
  return false;
}

int position_in_pixels(const Dimension& dimension, Value position, Value otherwise, Value unit) {
  return to_pixels(dimension, position.number_or(-1) >= 0 ? position : otherwise, unit);
}

Value position_in_unit(const Dimension& dimension, Value pixels, Value unit) {
  const Value app = app_object();
  if (app.is_nil()) return 0;
  if (means_pixels(unit)) return snapshot(pixels);
  if (unit.is_logical()) return send(app, dimension.pixels_to_cells, pixels);
  return snapshot(pixels_to_unit(dimension, pixels, vgsIoCheckUnit(unit)));
}

double vgsIoTransRow(double pixels, bool as_pixels) { return position_in_unit(kVertical, pixels, as_pixels).number(); }
double vgsIoTransCol(double pixels, bool as_pixels) {
  return position_in_unit(kHorizontal, pixels, as_pixels).number();
}

bool store_position(const Dimension& dimension, Var place, Value position, Value unit) {
  if (position.number_or(-1) < 0) return false;
  place = to_pixels(dimension, position, unit);
  return true;
}

int edge_in_pixels(Edge edge, Value position, int default_pixels, Value unit) {
  const EdgeRules& rules = edge == Edge::top || edge == Edge::bottom ? kRowEdges : kColumnEdges;
  return place_edge(rules, static_cast<int>(edge), position, default_pixels, unit,
                    vgsGlobSettingL(kOffsetsApply, false));
}

// IOINPIXEL([xUnit]), IOCHECKUNIT(xUnit)
DV_BUILTIN(ioinpixel) { return in_pixels(args[0]); }
DV_BUILTIN(iocheckunit) { return vgsIoCheckUnit(args[0]); }

// IOSETROWPIXEL(xRow, xOtherwise, [xUnit], [lNegativeToo]), IOSETCOLPIXEL(xCol, ...)
DV_BUILTIN(iosetrowpixel) { return argument_in_pixels(kVertical, args); }
DV_BUILTIN(iosetcolpixel) { return argument_in_pixels(kHorizontal, args); }

// IOTRANSROW(nPixel, [xUnit]), IOTRANSCOL(nPixel, [xUnit])
DV_BUILTIN(iotransrow) { return position_in_unit(kVertical, args[0], args[1]); }
DV_BUILTIN(iotranscol) { return position_in_unit(kHorizontal, args[0], args[1]); }

// _ROWPAR2PIXEL(xRow, nDefault, xUnit, nEdge, [lSetting]), _COLPAR2PIXEL(xCol, ...)
DV_BUILTIN(_rowpar2pixel) { return edge_argument(kRowEdges, args); }
DV_BUILTIN(_colpar2pixel) { return edge_argument(kColumnEdges, args); }

// _GLOBAPPINIT(): "G", "T" or "B" for the running i/o mode, or "-".
DV_BUILTIN(_globappinit) { return std::string(1, vgsIoModeLetter()); }

// _MAINCOMPILE(): the same for the linked mode; "-" when there are several.
DV_BUILTIN(_maincompile) {
  const IoMode linked = vgsRuntimeStatus._GlobAppMode;
  return linked == kGuiMode ? "G" : linked == kTerminalMode ? "T" : linked == kBasicMode ? "B" : "-";
}

// _IO_TYPECHECK(cModes, cWhat): whether the running mode is among the letters. If not, standard error says so.
DV_BUILTIN(_io_typecheck) {
  if (!args.is_text(0) || !args.is_text(1)) return false;
  const bool running = vgsRuntimeStatus._GlobAppInit != kNoIoMode;
  if (running && upper_case(args.text(0)).find(vgsIoModeLetter()) != std::string::npos) return true;
  report_wrong_mode(args[0].string(), args[1].string());
  return false;
}

}  // namespace dv
