// Where an alert's box, lines and buttons go:
//
//   top                  +-Title---------+
//   top + 1              |  the message  |
//                        |               |
//   top + lines + 2      |  Yes    No    |
//   bottom               +---------------+
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/author/value.h"
#include "terminal/cells/cell.h"

namespace dv {

using TextLines = std::vector<std::string>;
TextLines texts_of(Value array);  // an element that is no text raises 317 and counts as empty

// A line may begin with "<<!", "><!", "<>!" or ">>!", which is not shown. The numbers are those of the global setting.
enum class Alignment { unmarked = 0, left = 1, centre = 2, right = 3 };
struct MarkedLine {
  explicit MarkedLine(std::string_view line);

  Alignment alignment = Alignment::unmarked;
  std::string_view mark;
  std::string_view text;
};

enum class AlertRoom { whole_screen, current_window };
enum class Excess { truncate, keep };

struct AlertLayout {
  AlertLayout(const TextLines& message, const TextLines& buttons, AlertRoom room, Excess excess = Excess::truncate);

  TextLines lines;  // wrapped, with their marks
  CellRect box;
  int gap;  // between buttons
  bool lines_fit;
  bool buttons_fit;
};

}  // namespace dv
