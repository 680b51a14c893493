// The console window. Its place is the user's; a program may ask the terminal for a size of its text area.
#include "core/startup/console.h"

#include <algorithm>

#include "core/runtime.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace dv {
namespace {

constexpr TraceBits kTraceConsoleSize = mask2(0x8000);

enum Measure {
  kBufferColumns = 5,
  kBufferRows = 6,
  kVisibleColumns = 7,
  kVisibleRows = 8,
  kClientWidth = 17,
  kClientHeight = 18,
  kMeasureCount = 18,
};
constexpr int kUnknown = -1;

constexpr int kSmallestSide = 10;
constexpr int kSettlingMs = 200, kSettlingStepMs = 10;  // for a terminal to take a new size

Value measure() {
  const Value measures = make_array(kMeasureCount);
  for (Var measure : measures.elements()) measure = kUnknown;
  if (const auto size = platform::console_size()) {
    measures[kBufferColumns] = measures[kVisibleColumns] = size->columns;
    measures[kBufferRows] = measures[kVisibleRows] = size->rows;
    if (size->pixel_width > 0) measures[kClientWidth] = size->pixel_width;
    if (size->pixel_height > 0) measures[kClientHeight] = size->pixel_height;
  }
  return measures;
}

Value element_or_nil(Value array, int n) { return array.is_array() && array.size() >= n ? Value(array[n]) : Value(); }

// Elements 5 and 6 of aSize ask for a text area of so many columns and rows, each at least 10; one that is not given
// keeps what was measured. Whether the terminal takes it is the terminal's business: it is measured again once it
// has, or after a short while. The window's place is not known to a terminal program, so elements 1 to 4 ask nothing.
bool resize(Value wanted, Value measured) {
  const Value columns = element_or_nil(wanted, kBufferColumns), rows = element_or_nil(wanted, kBufferRows);
  if (!columns.is_numeric() && !rows.is_numeric()) return false;
  const auto side = [&](Value given, int current) {
    return given.is_numeric() ? std::max(given.integer(), kSmallestSide) : current;
  };
  const int new_columns = side(columns, measured[kBufferColumns].integer());
  const int new_rows = side(rows, measured[kBufferRows].integer());
  if (new_columns == measured[kBufferColumns].integer() && new_rows == measured[kBufferRows].integer()) return false;
  if (!platform::ask_console_size(new_columns, new_rows)) return false;
  for (int waited = 0; waited < kSettlingMs; waited += kSettlingStepMs) {
    const auto size = platform::console_size();
    if (size && size->columns == new_columns && size->rows == new_rows) break;
    platform::sleep_ms(kSettlingStepMs);
  }
  return true;
}

void trace_measures(Value measures) {
  trace("Consolesize() in %s/%d %s\n", SourceLine::here().file_name(), __LINE__, vgsCallstack());
  for (int i = 1; i <= kMeasureCount; ++i) trace("  aRet[%.2d] = %d\n", i, measures[i].integer());
}

}  // namespace

// OPENCONSOLE(), CONSOLEOPEN()
DV_BUILTIN(openconsole) { return OpenConsole(); }
DV_ALIAS(consoleopen, openconsole);

// _ISOPENCON()
DV_BUILTIN(_isopencon) { return vgsIsOpenConsole(); }

// _ISNEWCONS()
DV_BUILTIN(_isnewcons) { return is_new_console(); }

// CONSOLESIZE([aSize]): 18 measures, -1 where unknown, taken after the text area was asked to take aSize's size.
DV_BUILTIN(consolesize) {
  Value measures = measure();
  if (resize(args[0], measures)) measures = measure();
  if (kTraceConsoleSize.on()) trace_measures(measures);
  return measures;
}

}  // namespace dv
