#include "terminal/dialogs/alert_layout.h"

#include "core/runtime.h"
#include "core/text/text.h"
#include "terminal/screen/screen.h"

namespace dv {
namespace {

constexpr int kSideMargins = 4;  // the frame and a blank on each side
constexpr int kRowsBelowLines = 3;
constexpr std::string_view kTruncationMark = "...(message truncated)...", kShortTruncationMark = "....";

struct AlignmentMark {
  std::string_view text;
  Alignment alignment;
};
constexpr AlignmentMark kMarks[] = {
    {"<<!", Alignment::left}, {">>!", Alignment::right}, {"><!", Alignment::centre}, {"<>!", Alignment::centre}};

CellPos last_cell(AlertRoom room) {
  if (room == AlertRoom::current_window) return {vgmaxrow(), vgmaxcol()};
  return {call("max_row").integer(), call("max_col").integer()};
}

// After a blank or a hyphen in the last quarter of the screen, else where the room ends.
size_t break_after(const MarkedLine& line, int room, int last_column) {
  const int earliest = std::max(2, last_column * 3 / 4) - static_cast<int>(line.mark.size());
  for (int kept = room; kept > std::max(earliest, 0); --kept) {
    if (line.text[kept - 1] == ' ' || line.text[kept - 1] == '-') return kept;
  }
  return room;
}

// Every line keeps at least one character, however narrow the screen.
void append_wrapped(TextLines& lines, MarkedLine line, int last_column) {
  const int room = std::max(last_column + 1 - kSideMargins, 1);
  if (std::ssize(line.text) > room) line.text = right_trimmed(line.text);
  while (std::ssize(line.text) > room) {
    const size_t kept = break_after(line, room, last_column);
    lines.emplace_back(line.mark).append(line.text.substr(0, kept));
    line.text.remove_prefix(kept);
  }
  lines.emplace_back(line.mark).append(line.text);
}

void truncate(TextLines& lines, CellPos last) {
  lines.resize(std::max(1, last.row - kRowsBelowLines));
  lines.back() = last.col >= std::ssize(kTruncationMark) + kSideMargins ? kTruncationMark : kShortTruncationMark;
}

}  // namespace

TextLines texts_of(Value array) {
  TextLines texts;
  for (const Value element : array.elements()) texts.push_back(element.string());
  return texts;
}

MarkedLine::MarkedLine(std::string_view line) : text(line) {
  for (const AlignmentMark& known : kMarks) {
    if (!line.starts_with(known.text)) continue;
    alignment = known.alignment;
    mark = known.text;
    text.remove_prefix(mark.size());
  }
}

AlertLayout::AlertLayout(const TextLines& message, const TextLines& buttons, AlertRoom room, Excess excess) {
  const CellPos last = last_cell(room);
  for (const std::string& line : message) append_wrapped(lines, MarkedLine(line), last.col);
  lines_fit = std::ssize(lines) + kRowsBelowLines <= last.row;
  if (!lines_fit && excess == Excess::truncate) truncate(lines, last);

  int button_row = kSideMargins;
  for (const std::string& caption : buttons) button_row += static_cast<int>(caption.size()) + 1;
  buttons_fit = button_row <= last.col + 1;
  int width = button_row;
  for (const std::string& line : lines) width = std::max<int>(width, MarkedLine(line).text.size() + kSideMargins);
  gap = std::max(1, (width - button_row) / (static_cast<int>(buttons.size()) + 1));

  const int height = static_cast<int>(lines.size()) + kRowsBelowLines;
  box.left = (last.col - width) / 2;
  box.right = box.left + width - 1;
  box.top = std::max(0, std::min((last.row - height) / 2, last.row - 1));
  box.bottom = std::min(box.top + height, last.row);
}

// _T_ALERTSI(@nTop, @nLeft, @nBottom, @nRight, @nGap, aButtons, aLines, lCurrentWindow, [x], [lTruncate]): lays an
// alert out, wrapping aLines in place, and answers whether all lines fit.
DV_PROCEDURE(_t_alertsi) {
  enum Parameter { kButtons = 5, kLines, kCurrentWindow, kTruncate = 9 };
  const Value lines = frame.param(kLines, Type::array);
  const bool in_window = frame.param(kCurrentWindow, Type::logical).is_true();
  const AlertLayout layout(texts_of(lines), texts_of(frame.param(kButtons, Type::array)),
                           in_window ? AlertRoom::current_window : AlertRoom::whole_screen,
                           frame.args.logical_or(kTruncate, true) ? Excess::truncate : Excess::keep);
  int output = 0;
  for (const int n : {layout.box.top, layout.box.left, layout.box.bottom, layout.box.right, layout.gap}) {
    frame.param(output++) = n;
  }
  if (lines.is_array()) {
    lines.resize(0);
    for (const std::string& line : layout.lines) lines.append(line);
  }
  return layout.lines_fit;
}

}  // namespace dv
