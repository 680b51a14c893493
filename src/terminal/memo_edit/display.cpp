// Showing the editor's window: the offsets follow the cursor, and the visible part of the text is copied onto the
// screen in the current colour. The text itself is never drawn anywhere else.
#include <algorithm>

#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/status.h"
#include "io/console/positions.h"
#include "terminal/memo_edit/editor.h"
#include "terminal/screen/output.h"
#include "terminal/screen/screen.h"

namespace dv::memo {
namespace {

constexpr int kMarkerElements = 4;
constexpr std::size_t kLongestMarker = 10, kLongestColour = 20;

// The marks beside the lines, when global setting 179 asks for them: {column after right, soft, broken, hard[,
// colour]}.
struct LineEndMarkers {
  int column = 0;
  std::string soft, broken, hard, colour;

  const std::string& of(Mark mark) const { return mark == kHard ? hard : mark == kSoft ? soft : broken; }
};

std::optional<LineEndMarkers> line_end_markers(int right) {
  const Value setting = vgsGlobSettingA(gset::memo_editor_margins);
  if (setting.size() < kMarkerElements) return std::nullopt;
  const auto marker = [&](int n) { return std::string(setting[n].text_or("").substr(0, kLongestMarker)); };
  LineEndMarkers markers{right + held_cell(setting[1], 0), marker(2), marker(3), marker(4), {}};
  const std::string_view colour = setting.size() > kMarkerElements ? setting[5].text_or("") : "";
  markers.colour = colour.empty() || colour.size() > kLongestColour ? call("setcolor").string() : std::string(colour);
  return markers;
}

}  // namespace

CellPos MemoEditor::screen_cursor() const {
  return {window_.top + cursor_.row - top_, window_.left + cursor_.col - offset_};
}

void MemoEditor::adjust_offsets() {
  if (offset_ > 0 && visible_cols_ + 1 >= text_.width()) --offset_;
  if (cursor_.row >= text_.lines()) text_.extend_to(cursor_.row);
}

void MemoEditor::display() {
  adjust_offsets();
  if (cursor_.col < offset_) offset_ = cursor_.col;
  if (cursor_.col >= offset_ + visible_cols_) offset_ = cursor_.col - visible_cols_ + 1;
  if (cursor_.row < top_) top_ = cursor_.row;
  if (cursor_.row >= top_ + rows_) top_ = std::max(top_ + 1, cursor_.row - rows_ + 1);
  adjust_offsets();
  const ScreenUpdate update;
  copy_to_screen();
  show_line_ends();
  DvTui_setpos(screen_cursor());
  show_window(*screen.stdscr);
}

void MemoEditor::copy_to_screen() const {
  for (int i = 0; i < rows_; ++i) {
    const int row = top_ + i;
    const std::string_view line = row < text_.lines() ? text_.line(row) : std::string_view();
    for (int j = 0; j < visible_cols_; ++j) {
      const std::size_t col = offset_ + j;
      screen.stdscr->put({window_.top + i, window_.left + j}, mapped_cell(col < line.size() ? line[col] : ' '));
    }
  }
}

void MemoEditor::show_line_ends() const {
  const std::optional<LineEndMarkers> markers = line_end_markers(window_.right);
  if (!markers) return;
  for (int i = 0; i < rows_; ++i) {
    const int row = top_ + i;
    const std::string& marker = markers->of(row < text_.lines() ? text_.mark(row) : kSoft);
    if (!marker.empty()) send(std_io(), "yxdisplay", window_.top + i, markers->column, marker, "", "", markers->colour);
  }
}

}  // namespace dv::memo
