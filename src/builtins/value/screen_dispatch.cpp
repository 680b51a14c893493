// Built-ins that leave their work to the running i/o mode.
#include "builtins/value/enable_printer.h"
#include "core/link/linker.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"

namespace dv {
namespace {

constexpr int kAlertArguments = 8;
constexpr int kAchoiceArguments = 15;
constexpr int kBoxArguments = 13;
enum BoxArgument { kCorners = 4, kFrame = 4, kOnlyInGui = 7, kFirstGraphicOption = 9, kSecondGraphicOption = 10 };
enum FrameType { kFromCharacters = 0, kDoubleFrame = 2 };

bool is_box_drawn(Args args) {
  if (args[kOnlyInGui].is_logical()) return args[kOnlyInGui].logical() == gui_mode();
  if (args.has(kOnlyInGui) || !gui_mode()) return true;

  const int frame = args.integer_or(kFrame, kFromCharacters);
  if (frame != kFromCharacters && frame <= kDoubleFrame) return flags.gui_draw_lines;
  return args.is_numeric(kFirstGraphicOption) || args.is_numeric(kSecondGraphicOption) || flags.gui_draw_box;
}

}  // namespace

// ALERT(cText, [aChoices], ...): shows a message and answers the number of the choice.
DV_BUILTIN(alert) { return std_io().is_object() ? send_with(std_io(), "alert", args.first(kAlertArguments)) : 0; }

// ACHOICE(nTop, nLeft, nBottom, nRight, aItems, ...): shows a list of choices and answers the number of the one chosen.
DV_BUILTIN(achoice) { return std_io().is_object() ? send_with(std_io(), "achoice", args.first(kAchoiceArguments)) : 0; }

// DISPBOX(nTop, nLeft, nBottom, nRight, [xFrame], [cColor], ...): draws a frame; .F. when this mode draws none.
DV_BUILTIN(dispbox) {
  if (!std_io().is_object()) return false;
  for (int corner = 0; corner < kCorners; ++corner) {
    if (args.is_numeric(corner)) continue;
    vgs_rte(Err::argument_type, "DispBox(p1..p8) where p1..p4 are mandatory and numeric");
    return false;
  }
  if (!is_box_drawn(args)) return false;
  send_with(std_io(), "dispbox", args.first(kBoxArguments));
  return true;
}

bool vgsCallEnablePrinter() {
  if (!gui_mode() && !terminal_mode()) return false;
  for (const char* name : {gui_mode() ? "_gEnablePrinter" : "_tEnablePrinter", "_EnablePrinter"}) {
    if (const Function enable = function_named(name)) {
      enable(0, nullptr);
      return true;
    }
  }
  return false;
}

}  // namespace dv
