#include "io/console/channels.h"

#include "core/file/printer_file.h"
#include "core/language/code_page.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/diagnosis.h"
#include "core/status.h"
#include "core/text/text.h"
#include "core/value/display.h"

namespace dv {
namespace {

// A lost write shows when the stream is closed.
void write_now(platform::Stream& stream, std::string_view text) {
  if (!stream.is_open()) return;
  (void)stream.write(text);
  (void)stream.flush();
}

void trace_output(const char* routine, std::string_view text) {
  if (console_test_log()) debug_log("%s %s() %s\n", vgs_timestr(), routine, vgsCallstack());
  DV_TRACE(kTraceOutput, "%s %s('%.*s') console=%d alternate=%d extra=%d print=%d _prt_row=%d _prt_col=%d\n",
           vgs_timestr(), routine, static_cast<int>(text.size()), text.data(), flags.console, flags.alternate,
           flags.extra, flags.print, _prt_row, _prt_col);
}

// While there is no standard i/o object, text for the screen goes to standard error behind a mark.
bool diverted(std::string_view mark, std::string_view text) {
  if (std_io().is_object()) return false;
  OpenConsole();
  write_error(std::string(mark).append(until_nul(text)));
  return true;
}

template <class... A>
void show(Name message, const A&... arguments) {
  const TemporaryScope temporaries;
  send(std_io(), message, arguments...);
}

void write_files(std::string_view text) {
  if (flags.alternate) write_now(vgs_flagto.altfile.stream, text);
  if (flags.extra) write_now(vgs_flagto.extrafile.stream, text);
  if (flags.print) print_text(text);
}

void put_at(double row, double column, std::string_view text, std::string_view mark) {
  if (!diverted(mark, text)) show("yxdisplay", row, column, text);
}

}  // namespace

void print_text(std::string_view text) {
  std::string bytes(text);
  if (flags.print_convert) vgsCodePageConvert(bytes, kIsoToPc8);
  write_now(PRT_FIL, bytes);
  _prt_col += static_cast<int>(bytes.size());
}

void print_new_line() {
  const int margin = std::max(0, truncate_to_int(settings.margin));
  std::string bytes = printer_control(PrinterControl::new_line);
  for (int n = 0; n < margin; ++n) bytes += printer_control(PrinterControl::margin_blank);
  write_now(PRT_FIL, bytes);
  ++_prt_row;
  _prt_col = margin;
}

void _raw_print(std::string_view text) {
  trace_output("_raw_print", text);
  if (flags.console) {
    if (diverted("!", text)) return;
    show("qqout", text);
  }
  write_files(text);
}

void _raw_printn(std::string_view text) {
  trace_output("_raw_printn", text);
  if (flags.console) {
    if (diverted("\r\n!", text)) return;
    show("qout", until_nul(text));
  }
  if (flags.alternate) write_now(vgs_flagto.altfile.stream, printer_control(PrinterControl::alternate_new_line));
  if (flags.extra) write_now(vgs_flagto.extrafile.stream, printer_control(PrinterControl::extra_new_line));
  if (flags.print) print_new_line();
  if (!text.empty()) write_files(text);
}

std::string display_text(Value value) { return value.is_text() ? value.string() : vgs_var2str(value); }

void vgsQqoutValue(Value value) { _raw_print(display_text(value)); }

void vgsQoutValue(Value value) {
  const std::string text = display_text(value);
  _raw_printn();
  _raw_print(text);
}

void yx_out_str(double row, double column, std::string_view text) {
  trace_output("yx_out_str", text);
  put_at(row, column, text, "\r\n!");
}

void yx_out_chr(double row, double column, char character) {
  trace_output("yx_out_chr", {&character, 1});
  put_at(row, column, {&character, 1}, "!");
}

}  // namespace dv
