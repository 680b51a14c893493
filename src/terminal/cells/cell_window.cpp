#include "terminal/cells/cell_window.h"

#include <algorithm>
#include <utility>

namespace dv {
namespace {

constexpr int kTabWidth = 8;

}  // namespace

CellWindow::CellWindow(const CellRect& area)
    : origin_(area.origin()),
      rows_(std::max(area.rows(), 0)),
      cols_(std::max(area.cols(), 0)),
      cells_(static_cast<std::size_t>(rows_) * cols_, kBlankCell) {
  touch();
}

void CellWindow::move_to(CellPos origin) {
  origin_ = origin;
  touch();
}

void CellWindow::shrink(int rows, int cols) {
  CellWindow smaller = copy_of(CellRect::at({}, rows, cols));
  smaller.origin_ = origin_;
  smaller.move_cursor(cursor_);
  *this = std::move(smaller);
}

void CellWindow::put(CellPos place, Cell cell) {
  if (!whole().contains(place)) return;
  cells_[index(place)] = cell;
  note_change(place);
}

void CellWindow::fill(const CellRect& region, Cell cell) {
  const CellRect inside = region.within(whole());
  for (int row = inside.top; row <= inside.bottom; ++row) {
    for (int col = inside.left; col <= inside.right; ++col) put({row, col}, cell);
  }
}

void CellWindow::recolour(const CellRect& region, Cell attributes) {
  const CellRect inside = region.within(whole());
  for (int row = inside.top; row <= inside.bottom; ++row) {
    for (int col = inside.left; col <= inside.right; ++col) put({row, col}, recoloured(at({row, col}), attributes));
  }
}

void CellWindow::shift(const CellRect& region, int up, int left, Cell blank) {
  const CellWindow before = copy_of(region);
  const CellPos distance{std::clamp(up, -rows_, rows_), std::clamp(left, -cols_, cols_)};
  CellWindow after(before.area());
  after.fill(after.whole(), blank);
  after.paste(CellPos{} - distance, before);
  paste(after.origin(), after);
}

void CellWindow::overwrite_from(const CellWindow& source) { paste(source.origin_ - origin_, source); }

CellWindow CellWindow::copy_of(const CellRect& region) const {
  CellWindow copy(region.within(whole()));
  copy.paste(CellPos{} - copy.origin_, *this);
  return copy;
}

void CellWindow::paste(CellPos place, const CellWindow& source) {
  const CellRect target = CellRect::at(place, source.rows_, source.cols_).within(whole());
  if (target.empty()) return;
  for (int row = target.top; row <= target.bottom; ++row) {
    const CellPos first{row, target.left};
    std::copy_n(&source.cells_[source.index(first - place)], target.cols(), &cells_[index(first)]);
    note_change(first);
    note_change({row, target.right});
  }
}

bool CellWindow::move_cursor(CellPos place) {
  if (!whole().contains(place)) return false;
  cursor_ = place;
  return true;
}

bool CellWindow::add(Cell cell, AtEnd at_end) {
  const Cell blank = (cell & ~kCellCharacter) | kBlankCell;
  switch (cell & kCellCharacter) {
    case '\r': cursor_.col = 0; return true;
    case '\b': cursor_.col = std::max(cursor_.col - 1, 0); return true;
    case '\n': fill({cursor_.row, cursor_.col, cursor_.row, cols_ - 1}, blank); return next_line(blank, at_end);
    case '\t':
      do {
        if (!advance(blank, at_end)) return false;
      } while (cursor_.col % kTabWidth != 0);
      return true;
    default: return advance(cell, at_end);
  }
}

bool CellWindow::advance(Cell cell, AtEnd at_end) {
  put(cursor_, cell);
  return move_cursor({cursor_.row, cursor_.col + 1}) || next_line((cell & ~kCellCharacter) | kBlankCell, at_end);
}

bool CellWindow::next_line(Cell blank, AtEnd at_end) {
  if (move_cursor({cursor_.row + 1, 0})) return true;
  if (at_end == AtEnd::stop) return false;
  shift(whole(), 1, 0, blank);
  cursor_.col = 0;
  return true;
}

void CellWindow::note_change(CellPos place) {
  Span& span = changed_[place.row];
  span.first = span.last < 0 ? place.col : std::min(span.first, place.col);
  span.last = std::max(span.last, place.col);
}

void CellWindow::touch() { changed_.assign(rows_, {0, cols_ - 1}); }

void CellWindow::flush_changes_to(CellWindow& screen) {
  for (int row = 0; row < rows_; ++row) {
    const Span span = std::exchange(changed_[row], {});
    if (span.last < 0) continue;
    const CellWindow piece = copy_of({row, span.first, row, span.last});
    screen.paste(origin_ + piece.origin_ - screen.origin_, piece);
  }
}

}  // namespace dv
