// Where the parts of a terminal browse go: the lines of its frame, the widths and starts of its columns, and how many
// columns fit.
#include <algorithm>

#include "builtins/text/replace.h"
#include "core/value/display.h"
#include "terminal/browse/engine.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/screen_values.h"

namespace dv::browse {
namespace {

constexpr int kNoColumn = -99;
constexpr int kMemoWidth = 6;
constexpr int kMostHeadingLines = 100;

int parts_of(Value text) {
  return is_filled_text(text) ? static_cast<int>(std::count(text.text().begin(), text.text().end(), ';')) + 1 : 0;
}

int most_parts(Tb tb, Ivar text) {
  int most = 0;
  const int count = std::min(tb.columns(), tb.self[kColumns].size());
  for (int i = 0; i < count; ++i) most = std::max(most, parts_of(tb.column(i)[text]));
  return most;
}

bool any_separator(Tb tb, Ivar separator) {
  if (is_filled_text(tb.self[separator])) return true;
  const int count = std::min(tb.columns(), tb.self[kColumns].size());
  for (int i = 0; i < count; ++i) {
    if (is_filled_text(tb.column(i)[separator])) return true;
  }
  return false;
}

// The width of the data alone: the cell of the current record as it shows.
int data_width(Value column) {
  const TemporaryScope temporaries;
  const Value v = evaluate(column[kBlock], {});
  const Value picture = column[kPicture];
  if (is_filled_text(picture) && v.type() != Type::memo && !v.is_nil()) {
    return static_cast<int>(call("transform", v, picture).text_or("").size());
  }
  if (v.type() == Type::memo) return kMemoWidth;
  if (v.is_text()) return static_cast<int>(v.text().size());
  if (v.is_logical()) return 1;
  return static_cast<int>(vgs_var2str(v).size());
}

// Of the first lines only, as the frame shows no more.
int widest_part(Value text, int width) {
  if (!is_filled_text(text)) return width;
  const std::vector<std::string> parts = split_text(text.text());
  for (size_t k = 0; k < parts.size() && k + 1 < kMostHeadingLines && !parts[k].empty(); ++k) {
    width = std::max(width, static_cast<int>(parts[k].size()));
  }
  return width;
}

}  // namespace

std::string heading_part(Value text, int line) {
  if (!is_filled_text(text)) return "";
  std::vector<std::string> parts = split_text(text.text());
  return line >= 1 && line <= std::ssize(parts) ? std::move(parts[line - 1]) : "";
}

CellWindow* Tb::copy() const { return window_of(self[kCopyWindow]); }

// Corners that cross make an area without rows or columns.
CellRect Tb::area() const {
  CellRect area = held_to_screen({(*this)(kTop), (*this)(kLeft), (*this)(kBottom), (*this)(kRight)});
  area.bottom = std::max(area.bottom, area.top - 1);
  area.right = std::max(area.right, area.left - 1);
  return area;
}

// The rows of the frame, which take the browse's height in this order: a heading of more parts than the browse has
// rows shows as many as there are, and leaves no row for data rather than fewer than none.
namespace {

struct FrameRows {
  int heading, heading_separator, footing, footing_separator;
};

FrameRows frame_rows(Tb tb) {
  int room = std::max(tb.bottom() - tb.top() + 1, 0);
  const auto take = [&room](int wanted) {
    const int rows = std::min(wanted, room);
    room -= rows;
    return rows;
  };
  return {.heading = take(most_parts(tb, kHeading)),
          .heading_separator = take(any_separator(tb, kHeadSep) ? 1 : 0),
          .footing = take(most_parts(tb, kFooting)),
          .footing_separator = take(any_separator(tb, kFootSep) ? 1 : 0)};
}

}  // namespace

int headlines(Tb tb, Lines kind) {
  const FrameRows rows = frame_rows(tb);
  switch (kind) {
    case Lines::heading: return rows.heading;
    case Lines::footing: return rows.footing;
    case Lines::heading_separator: return rows.heading_separator;
    case Lines::footing_separator: return rows.footing_separator;
    case Lines::above: return rows.heading + rows.heading_separator;
    case Lines::below: return rows.footing + rows.footing_separator;
    case Lines::all: return rows.heading + rows.heading_separator + rows.footing + rows.footing_separator;
    default: return 0;
  }
}

int first_row(Tb tb) { return tb.top() + headlines(tb, Lines::above); }

int data_rows(Tb tb) { return tb.bottom() - tb.top() + 1 - headlines(tb, Lines::all); }

std::string column_separator(Tb tb, int index) {
  const Value own = tb.column(index)[kColSep];
  if (is_filled_text(own)) return own.string();
  const Value browse = tb.self[kColSep];
  return is_filled_text(browse) ? browse.string() : "";
}

bool is_hidden(Tb tb, int index) {
  const int frozen = tb(kFreeze);
  const int left_visible = tb(kLeftVisible) == 0 ? frozen + 1 : tb(kLeftVisible);
  return frozen != 0 && index >= frozen && index < left_visible - 1;
}

// Computed once and cached in the column, from the record current then; `configure` clears the caches.
int column_width(Tb tb, int index, int mode) {
  if (index < 0 || index >= tb.columns()) return kNoColumn;
  const Value column = tb.column(index);
  // A program may have given the column any width; none is wider than the browse.
  int w = column[kWidth].integer_within(0, std::max(tb.width(), 0), 0);
  if (mode == 2 || w == 0) {
    w = std::min(data_width(column), tb.width());
    if (mode == 2) return w;
    w = widest_part(column[kFooting], widest_part(column[kHeading], w));
    w = std::min(w, tb.width());
    const int frozen = tb(kFreeze);
    // Frozen columns that fill the width leave no room, which is no width rather than a negative one.
    if (frozen != 0 && index >= frozen) w = std::max(0, std::min(w, tb.left() + tb.width() - column_start(tb, frozen)));
    column[kWidth] = w;
  }
  return mode == 1 ? w + static_cast<int>(column_separator(tb, index).size()) : w;
}

int column_start(Tb tb, int target) {
  const int first = tb(kFirstColumn) - 1;
  if (target < first) return -1;
  int sum = 0;
  for (int i = first; sum < tb.width() && i < target; ++i) {
    if (!is_hidden(tb, i)) sum += column_width(tb, i, i == first ? 0 : 1);
  }
  if (target != first) sum += static_cast<int>(column_separator(tb, target).size());
  return tb.left() + sum;
}

// The number of the last column that fits completely.
int right_visible(Tb tb) {
  const int first = tb(kFirstColumn) - 1;
  int room = tb.width() + 1, i = first, last = first;
  while (room > 0 && i < tb.columns()) {
    while (i < tb.columns() && is_hidden(tb, i)) ++i;
    if (i >= tb.columns()) break;
    room -= column_width(tb, i, 0);
    if (i != first && room > 0) room -= static_cast<int>(column_separator(tb, i).size());
    if (room == 0) return i;
    last = i++;
    if (room < 0) return last;
  }
  return room > 0 ? i : last;
}

}  // namespace dv::browse
