#include "io/console/device.h"

#include "builtins/number/rounding.h"
#include "builtins/picture/say.h"
#include "core/file/printer_file.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/text/text.h"
#include "io/base/io_mode.h"
#include "io/console/channels.h"
#include "io/console/unit_argument.h"

namespace dv {
namespace {

constexpr TraceBits kTraceCursor = mask3(0x10);

bool to_printer() { return vgs_flagto.device == kDevicePrinter; }
bool gui_printing() { return flags.print_gui && gui_mode(); }
int resolved(int unit) { return unit < 0 ? settings.coord_unit : unit; }

void trace_call(const char* routine, double row, double column, std::string_view text, int unit) {
  DV_TRACE(kTraceOutput, "%s %s(%.2f, %.2f, '%.*s', %d) device=%d print_gui=%d _prt_row=%d _prt_col=%d\n",
           vgs_timestr(), routine, row, column, static_cast<int>(text.size()), text.data(), unit, vgs_flagto.device,
           flags.print_gui, _prt_row, _prt_col);
}

// A lost write shows when the stream is closed.
void write_control(PrinterControl which) { (void)PRT_FIL.write(printer_control(which)); }
bool has_control(PrinterControl which) { return !printer_control(which).empty(); }

void head_to_row(int row) {
  if (row < _prt_row) {
    write_control(PrinterControl::form_feed);
    _prt_row = _prt_col = 0;
  }
  for (; _prt_row < row; ++_prt_row) {
    write_control(PrinterControl::new_line);
    _prt_col = 0;
  }
}

void head_to_column(int column) {
  const int margin = truncate_to_int(settings.margin);
  const int target = truncate_to_int(static_cast<double>(margin) + column);
  if (has_control(PrinterControl::column_reset)) {
    write_control(PrinterControl::column_reset);
    _prt_col = 0;
  } else if (column < _prt_col && has_control(PrinterControl::carriage_return)) {
    write_control(PrinterControl::carriage_return);
    _prt_col = 0;
  } else if (column < _prt_col) {
    for (; _prt_col > target; --_prt_col) write_control(PrinterControl::backspace);
  }
  // A head inside the margin, as after SET MARGIN grew, starts a whole margin from where it stands.
  if (_prt_col < margin) {
    for (int i = 0; i < margin; ++i, ++_prt_col) write_control(PrinterControl::margin_blank);
  }
  for (; _prt_col < target; ++_prt_col) write_control(PrinterControl::blank);
}

int head_position(double x) { return x >= 0 ? cc_round2int(x) : 0; }

// (nRow, nCol, [xUnit])
template <class Move>
Value position_by(Move move, Args args, std::string_view complaint) {
  if (args.is_numeric(0) && args.is_numeric(1)) {
    move(args.number(0), args.number(1), vgsIoCheckUnit(args[2]));
  } else {
    vgs_rte(Err::too_few_args, complaint);
  }
  return {};
}

// The text of a value without a PICTURE.
struct Said {
  explicit Said(Value value) {
    if (value.is_nil()) {
      text = "NIL";
      return;
    }
    std::string pattern;
    const SayResult result = dvi_say_default(value, pattern, text);
    has_text = result != SayResult::no_text_form;
    if (result > SayResult::formatted) dvi_say_warning(result);
  }

  std::string text;
  bool has_text = true;
};

Value unless_empty(Value color) { return color.is_empty() ? Value() : color; }

Value display(Args args, Value color, bool restore_color) {
  if (args.count() == 0) {
    vgs_rte(Err::too_few_args, "DispOut(): expression argument needed");
    return {};
  }
  const ScopedValue mode(sgflag, FormatMode::plain);
  const Value before = restore_color ? call("setcolor") : Value();
  const ScopedValue device(vgs_flagto.device, kDeviceScreen);
  if (const Said said(args[0]); said.has_text) dvi_devout(kNoPosition, kNoPosition, said.text, color, kUnitNone);
  if (restore_color) call("setcolor", before);
  return {};
}

}  // namespace

void dvi_setcursor(double row, double column, int unit) {
  DV_TRACE(kTraceCursor, "%s dvi_setcursor(%.2f, %.2f, %d) %s\n", vgs_timestr(), row, column, unit, vgsCallstack());
  if (!std_io().is_object()) return;
  const TemporaryScope temporaries;
  send(std_io(), "setpos", row, column, resolved(unit));
}

int dvi_devpos(double row, double column, int unit) {
  trace_call("dvi_devpos", row, column, "", unit);
  if (to_printer()) {
    head_to_row(head_position(row));
    head_to_column(head_position(column));
    (void)PRT_FIL.flush();
  }
  if (gui_printing() && public_object("_oprinter").is_object()) {
    send(public_object("_oprinter"), "guisetpos", row, column, resolved(unit));
  }
  if (!to_printer() || gui_printing()) dvi_setcursor(row, column, unit);
  return 0;
}

int dvi_devout(double row, double column, std::string_view text, Value color, int unit) {
  const std::string shown(until_nul(text));
  trace_call("dvi_devout", row, column, shown, unit);
  if (to_printer()) {
    if (row != kNoPosition || column != kNoPosition) dvi_devpos(row, column, unit);
    const ScopedValue as_it_stands(flags.print_convert, false);
    print_text(shown);
    return 0;
  }
  if (!std_io().is_object()) {
    if (shown.empty()) return 0;
    OpenConsole();
    write_error("\r\n!" + shown);
    return -1;
  }
  if (row >= 0 && column >= 0) dvi_setcursor(row, column, unit);
  const TemporaryScope temporaries;
  if (!shown.empty()) send(std_io(), "devout", shown, color);
  return 0;
}

void say_on_screen(int row, int column, std::string_view text, Value color) {
  const ScopedValue device(vgs_flagto.device, kDeviceScreen);
  dvi_devout(row, column, text, color, kUnitNone);
}

// DEVPOS(nRow, nCol, [xUnit]), SETPOS(nRow, nCol, [xUnit])
DV_BUILTIN(devpos) { return position_by(dvi_devpos, args, "SAY/DevPos: row and column needed"); }
DV_BUILTIN(setpos) { return position_by(dvi_setcursor, args, "SetPos(): row and column needed"); }

// DEVOUT(xValue, [cColor], [cGuiColor], ...): writes where the cursor or the printer's head is.
DV_BUILTIN(devout) {
  if (args.count() == 0) {
    vgs_rte(Err::too_few_args, "SAY/DevOut(): expression argument needed");
    return {};
  }
  const Said said(args[0]);
  trace_call("devout", kNoPosition, kNoPosition, said.text, kCurrentUnit);
  const Value color = unless_empty(args[1]);
  const Value gui_color = unless_empty(args[2].is_empty() && flags.gui_colors ? args[1] : args[2]);
  if (gui_mode() && (!to_printer() || flags.print_gui) && std_io().is_object()) {
    send(std_io(), "devout", said.text, gui_color, args[3], args[4]);
    if (!to_printer()) return {};
  }
  if (!said.has_text) return {};
  if (to_printer()) {
    print_text(said.text);
  } else {
    dvi_devout(kNoPosition, kNoPosition, said.text, color.is_nil() ? gui_color : color);
  }
  return {};
}

// DISPOUT(xValue, [cColor], [cGuiColor]): writes on the screen, whatever the device.
DV_BUILTIN(dispout) {
  const bool has_gui_color = gui_mode() && !args[2].is_empty();
  const ScopedValue gui_colors(flags.gui_colors, flags.gui_colors || has_gui_color);
  const Value color = unless_empty(args[has_gui_color ? 2 : 1]);
  return display(args, color, !color.is_nil() && (flags.gui_colors || !gui_mode()));
}

// DISPOUT508(xValue, [cColor]): the same, with the colour passed on even when it is empty.
DV_BUILTIN(dispout508) { return display(args, args[1], args.count() > 1 && !gui_mode()); }

}  // namespace dv
