// The screen built-ins. Each sends one message to the standard i/o object; those that do so without looking for the
// object first raise 317 when there is none.
#include "builtins/number/rounding.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "io/base/io_mode.h"

namespace dv {
namespace {

constexpr int kRegionArguments = 4;  // top, left, bottom, right
constexpr int kMostScreenArguments = 7;

// The two edges of a region in one direction must lie in order between 0 and `last`.
bool edges_fit(Value near, Value far, double last, const char* caller, const char* direction) {
  const bool whole = vgsGlobSettingL(gset::whole_limits, true);
  const auto compared = [whole](double x) { return whole ? cc_round(x, 0) : x; };
  double least = 0;
  for (const Value edge : {near, far}) {
    if (!edge.is_numeric()) continue;
    const double position = compared(edge.number());
    if (position < least || position > compared(last)) {
      vgs_rte(Err::developer_warning, format("%s: incorrect %s value %.2f;valid range is %.2f to %.2f", caller,
                                             direction, position, least, compared(last)));
      return false;
    }
    least = position;
  }
  return true;
}

bool vgsCheckScreenRange(Args region, Value in_pixels, const char* caller) {
  if (region.count() < kRegionArguments) return true;
  const bool pixels = in_pixels.logical_or(flags.pixel);
  const double last_row = call("maxrow", pixels).number_or(0);
  const double last_column = call("maxcol", pixels).number_or(0);
  return edges_fit(region[0], region[2], last_row, caller, "row") &&
         edges_fit(region[1], region[3], last_column, caller, "column");
}

Value limit_of_whole_screen(Name message) {
  return std_io().is_object() ? send(std_io(), message, vgs_nil, vgs_nil, true) : Value();
}

}  // namespace

// ROW([lPixel]), COL([lPixel])
DV_BUILTIN(row) { return snapshot(send_with(std_io(), "row", args.first(1))); }
DV_BUILTIN(col) { return snapshot(send_with(std_io(), "col", args.first(1))); }

// MAXROW([lPixel], [nNew]), MAXCOL([lPixel], [nNew])
DV_BUILTIN(maxrow) { return forward_to_std_io("maxrow", args.first(2)); }
DV_BUILTIN(maxcol) { return forward_to_std_io("maxcol", args.first(2)); }

// MAX_ROW(), MAX_COL(): of the whole screen, whichever window is current.
DV_BUILTIN(max_row) { return limit_of_whole_screen("maxrow"); }
DV_BUILTIN(max_col) { return limit_of_whole_screen("maxcol"); }

// ROWADAPT()
DV_BUILTIN(rowadapt) {
  send(std_io(), "rowadapt");
  return {};
}

// DISPBEGIN()
DV_BUILTIN(dispbegin) {
  send(std_io(), "dispbegin");
  return {};
}

// DISPEND(), DISPCOUNT()
DV_BUILTIN(dispend) { return send(std_io(), "dispend"); }
DV_BUILTIN(dispcount) { return forward_to_std_io("dispcount", {}, vgs_int_zero); }

// ISCOLOR(), ISCOLOUR()
DV_BUILTIN(iscolor) { return get(std_io(), "lcoloravai"); }
DV_ALIAS(iscolour, iscolor);

// SCROLL([nTop], [nLeft], [nBottom], [nRight], [nRows], [nColumns], ...)
DV_BUILTIN(scroll) { return forward_to_std_io("scroll", args.first(8)); }

// SETCURSOR([nShape | lOn])
DV_BUILTIN(setcursor) {
  if (!args[0].is_logical()) return forward_to_std_io("setcursor", args.first(1));
  DVvar* shape = cre_tmpint(args[0].logical());
  return forward_to_std_io("setcursor", {1, &shape});
}

// CHR2SCREEN(cScreen), SCREEN2CHR(sScreen)
DV_BUILTIN(chr2screen) { return forward_to_std_io("chr2screen", args.first(2)); }
DV_BUILTIN(screen2chr) { return forward_to_std_io("screen2chr", args.first(2)); }

// SAVESCREEN([nTop, nLeft, nBottom, nRight], [lPixel])
DV_BUILTIN(savescreen) {
  if (!std_io().is_object() || !vgsCheckScreenRange(args, args[4], "SaveScreen()")) return {};
  return forward_to_std_io("savescr", args.first(kMostScreenArguments));
}

// RESTSCREEN([nTop, nLeft, nBottom, nRight], [sScreen], [lPixel])
DV_BUILTIN(restscreen) {
  if (!std_io().is_object()) return {};
  if (!vgsCheckScreenRange(args, args[5], "RestScreen()")) return false;
  if (args.count() > kRegionArguments && args[4].type() != Type::screen) {
    vgs_rte(Err::developer_warning, format("RestScreen(): param5 (%c) is not screen", letter(args[4].type())));
    return false;
  }
  return forward_to_std_io("restscr", args.first(kMostScreenArguments));
}

// __ERRALERT(xMessage, aOptions, [cColor], [oError]): NIL for an error that arises while one is being shown.
DV_BUILTIN(__erralert) {
  static bool showing = false;
  if (showing) return {};
  const ScopedValue shown(showing, true);
  if (application().is_object() && std_io().is_object()) return send_with(std_io(), "erralert", args.first(5));
  return call_with("_balert", args);
}

}  // namespace dv
