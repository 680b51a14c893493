// The console window. Its size and place are the user's, and the terminal tells only what it measures.
#include "core/startup/console.h"

#include "core/runtime.h"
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

// CONSOLESIZE([aSize]): 18 measures, -1 where unknown. A terminal cannot be made to take the size that is asked for.
DV_BUILTIN(consolesize) {
  const Value measures = make_array(kMeasureCount);
  for (Var measure : measures.elements()) measure = kUnknown;
  if (const auto size = platform::console_size()) {
    measures[kBufferColumns] = measures[kVisibleColumns] = size->columns;
    measures[kBufferRows] = measures[kVisibleRows] = size->rows;
    if (size->pixel_width > 0) measures[kClientWidth] = size->pixel_width;
    if (size->pixel_height > 0) measures[kClientHeight] = size->pixel_height;
  }
  if (kTraceConsoleSize.on()) trace_measures(measures);
  return measures;
}

}  // namespace dv
