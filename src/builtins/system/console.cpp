// The console window: the terminal's, which a program may ask for its size and place and to change them.
#include "core/startup/console.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/runtime.h"
#include "core/util/scope.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/terminal_window.h"

namespace dv {
namespace {

constexpr TraceBits kTraceConsoleSize = mask2(0x8000);

enum Measure {
  kWindowLeft = 1,
  kWindowTop,
  kWindowRight,
  kWindowBottom,
  kBufferColumns,
  kBufferRows,
  kVisibleColumns,
  kVisibleRows,
  kWorkLeft,
  kWorkRight,
  kWorkTop,
  kWorkBottom,
  kClientWidth = 17,
  kClientHeight = 18,
  kMeasureCount = 18,
};
constexpr int kUnknown = -1;
constexpr int kCentred = -1;  // asked for in place of a window's left or top edge

constexpr int kSmallestSide = 10;                       // of the text area in cells, and of the window in pixels
constexpr int kSettlingMs = 200, kSettlingStepMs = 10;  // for a terminal to take a new size or place

Value unknown_measures() {
  const Value measures = make_array(kMeasureCount);
  for (Var measure : measures.elements()) measure = kUnknown;
  return measures;
}

void measure_window(Value measures) {
  const platform::TerminalWindow window = platform::ask_terminal_window();
  if (window.place && window.size) {
    measures[kWindowLeft] = window.place->x;
    measures[kWindowTop] = window.place->y;
    measures[kWindowRight] = window.place->x + window.size->width;
    measures[kWindowBottom] = window.place->y + window.size->height;
  }
  if (window.screen) {
    measures[kWorkLeft] = measures[kWorkTop] = 0;
    measures[kWorkRight] = window.screen->width;
    measures[kWorkBottom] = window.screen->height;
  }
  if (window.text_area && measures[kClientWidth].integer() == kUnknown) {
    measures[kClientWidth] = window.text_area->width;
    measures[kClientHeight] = window.text_area->height;
  }
}

// `of_window` asks the terminal too, which costs a round trip, or a wait when it does not answer.
Value measure(bool of_window) {
  const Value measures = unknown_measures();
  if (const auto size = platform::console_size()) {
    measures[kBufferColumns] = measures[kVisibleColumns] = size->columns;
    measures[kBufferRows] = measures[kVisibleRows] = size->rows;
    if (size->pixel_width > 0 && size->pixel_height > 0) {
      measures[kClientWidth] = size->pixel_width;
      measures[kClientHeight] = size->pixel_height;
    }
    if (of_window) measure_window(measures);  // a program with no terminal asks nothing more of it
  }
  return measures;
}

Value element_or_nil(Value array, int n) { return array.is_array() && array.size() >= n ? Value(array[n]) : Value(); }

// Waits until the terminal has done what it was asked, or a short while, however long each look at it takes.
template <typename Done>
void settle(Done done) {
  const std::int64_t deadline = platform::steady_ms() + kSettlingMs;
  while (!done() && platform::steady_ms() < deadline) platform::sleep_ms(kSettlingStepMs);
}

// Elements 5 and 6 of aSize ask for a text area of so many columns and rows, each at least 10; one that is not given
// keeps what was measured. Whether the terminal takes it is the terminal's business.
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
  settle([&] {
    const auto size = platform::console_size();
    return size && size->columns == new_columns && size->rows == new_rows;
  });
  return true;
}

// One direction of the window: left and right, or top and bottom.
struct Span {
  int near, far;
};
constexpr int kFarthestEdge = 1'000'000;  // pixels; so that an edge and a size add up without overflow

struct Direction {
  int near, far;            // of the window, in aSize and the measures
  int work_near, work_far;  // of the work area in the measures
};
constexpr Direction kAcross{kWindowLeft, kWindowRight, kWorkLeft, kWorkRight};
constexpr Direction kDown{kWindowTop, kWindowBottom, kWorkTop, kWorkBottom};

std::optional<Span> span_of(Value measures, int near, int far) {
  const int a = measures[near].integer(), b = measures[far].integer();
  if (a == kUnknown || b == kUnknown) return std::nullopt;
  return Span{a, b};
}

// The window's new edges in one direction: a given edge of 0 or more stays, the other keeps the window's size; a
// centred one stands in the middle of the work area, when that is known.
Span placed(Value wanted, Value measured, const Direction& d, Span current) {
  const Value near = element_or_nil(wanted, d.near), far = element_or_nil(wanted, d.far);
  const std::optional<Span> work = span_of(measured, d.work_near, d.work_far);
  const int size = current.far - current.near;
  const bool centred = near.is_numeric() && near.integer() == kCentred;
  const bool has_near = near.is_numeric() && near.integer() >= 0,
             has_far = !centred && far.is_numeric() && far.integer() >= 0;
  if ((centred && !work) || (!centred && !has_near && !has_far)) return current;
  Span span = current;
  if (centred) {
    span.near = std::clamp((work->far - work->near - size) / 2, 0, std::max(0, work->far - kSmallestSide));
    span.far = span.near + size;
  }
  if (has_near) span.near = std::min(near.integer(), kFarthestEdge);
  if (has_far) span.far = std::min(far.integer(), kFarthestEdge);
  if (has_far && !has_near) span.near = span.far - size;
  span.near = std::max(span.near, 0);
  if (work) span.near = std::min(span.near, std::max(0, work->far - kSmallestSide));
  // Only both edges size the window: one that is moved keeps its size, also where its place was held to the screen.
  span.far = has_near && has_far ? std::max(span.far, span.near + kSmallestSide) : span.near + size;
  return span;
}

// Elements 1 to 4 of aSize: left, top, right and bottom edges of the window in pixels; -1 as left or top centres it
// that way. The terminal is asked only where something changes.
bool place_window(Value wanted, Value measured) {
  const std::optional<Span> across = span_of(measured, kWindowLeft, kWindowRight);
  const std::optional<Span> down = span_of(measured, kWindowTop, kWindowBottom);
  if (!wanted.is_array() || !across || !down) return false;
  const Span new_across = placed(wanted, measured, kAcross, *across);
  const Span new_down = placed(wanted, measured, kDown, *down);
  const platform::PixelPoint place{new_across.near, new_down.near};
  const platform::PixelSize size{new_across.far - new_across.near, new_down.far - new_down.near};
  const bool moves = place != platform::PixelPoint{across->near, down->near};
  const bool sizes = size != platform::PixelSize{across->far - across->near, down->far - down->near};
  if (moves && !platform::ask_window_place(place)) return false;
  if (sizes && !platform::ask_window_size(size)) return false;
  if (!moves && !sizes) return false;
  settle([&] {
    const platform::TerminalWindow now = platform::ask_terminal_window();
    return now.place == place && (!sizes || now.size == size);  // a new text area may have sized it anew
  });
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

// CONSOLESIZE([aSize]): 18 measures, -1 where unknown, taken after the terminal was asked to give its text area and
// its window aSize's size and place. A call made while one runs answers at once with nothing measured. A text in
// place of aSize, as every program's start passes, reads what the system tells and asks the terminal nothing.
DV_BUILTIN(consolesize) {
  static int running = 0;
  if (running > 0) return unknown_measures();
  ++running;
  const ScopeExit done([] { --running; });
  const bool of_window = !args[0].is_text();
  Value measures = measure(of_window);
  const bool resized = resize(args[0], measures);
  if (place_window(args[0], measures) || resized) measures = measure(of_window);
  if (kTraceConsoleSize.on()) trace_measures(measures);
  return measures;
}

}  // namespace dv
