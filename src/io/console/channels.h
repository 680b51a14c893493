// The four channels of `?` and `??`: the console, the alternate file, the extra file and the printer.
#pragma once

#include <string>
#include <string_view>

#include "core/author/value.h"
#include "core/settings.h"
#include "core/trace/trace.h"

namespace dv {

inline constexpr TraceBits kTraceOutput = mask1(0x4);

// The printer's head. The column counts from the edge of the paper, so it includes the margin.
inline int _prt_row = 0;
inline int _prt_col = 0;

enum class PrinterControl {
  new_line,
  form_feed,
  column_reset,
  carriage_return,
  backspace,
  blank,
  margin_blank,
  alternate_new_line,
  extra_new_line,
};
inline const std::string& printer_control(PrinterControl which) {
  return settings.printer_controls[static_cast<size_t>(which)];
}

// On every channel that is on: the text; a new line and then the text.
void _raw_print(std::string_view text);
void _raw_printn(std::string_view text = {});

// The same for what `?` shows of a value.
std::string display_text(Value value);
void vgsQqoutValue(Value value);
void vgsQoutValue(Value value);

// On the printer alone, whatever SET PRINTER says. They move the head.
void print_text(std::string_view text);
void print_new_line();

// The text with its control characters shown as vgs_flagto.outmode says.
std::string _raw_outMode(std::string_view text, bool escape_backslash = false);

// OUTSTD() of one text.
void out_std(std::string_view text);

// On the screen, at a position.
void yx_out_str(double row, double column, std::string_view text);
void yx_out_chr(double row, double column, char character);

}  // namespace dv
