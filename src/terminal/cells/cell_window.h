// A grid of cells with a place on the screen and a cursor. It knows nothing of terminals.
#pragma once

#include <span>
#include <vector>

#include "terminal/cells/cell.h"

namespace dv {

// Positions and regions count from the window's own top-left corner; only origin() and area() speak of the screen.
// Whatever falls outside the window is ignored, so no call can fail.
class CellWindow {
 public:
  // What add() does when text runs past the last row.
  enum class AtEnd { stop, scroll };

  explicit CellWindow(const CellRect& area);  // all blank

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  CellPos origin() const { return origin_; }
  CellRect area() const { return CellRect::at(origin_, rows_, cols_); }
  CellRect whole() const { return CellRect::at({}, rows_, cols_); }
  void move_to(CellPos origin);
  void shrink(int rows, int cols);  // never grows

  Cell at(CellPos place) const { return whole().contains(place) ? cells_[index(place)] : 0; }  // 0 outside
  // The cells of a row from left to right; none outside.
  std::span<const Cell> row(int number) const {
    return number >= 0 && number < rows_ ? std::span(cells_).subspan(index({number, 0}), cols_)
                                         : std::span<const Cell>();
  }
  void put(CellPos place, Cell cell);
  void fill(const CellRect& region, Cell cell);
  void recolour(const CellRect& region, Cell attributes);
  // Moves the region's contents up and to the left (negative: down, to the right); `blank` fills what is uncovered.
  void shift(const CellRect& region, int up, int left, Cell blank);
  // Takes the cells of `source` that lie over this window on the screen.
  void overwrite_from(const CellWindow& source);
  // A new window of the region's cells, at the region's position.
  CellWindow copy_of(const CellRect& region) const;
  // Puts all of `source` with its top-left corner at `place`.
  void paste(CellPos place, const CellWindow& source);

  CellPos cursor() const { return cursor_; }
  bool move_cursor(CellPos place);  // false, and no move, outside the window
  // Types a cell at the cursor, wrapping at the right edge. CR, LF, BS and TAB act; other control codes are glyphs.
  // False when the text has reached the end of a window that does not scroll.
  bool add(Cell cell, AtEnd at_end = AtEnd::stop);

  // A refresh shows only what changed since the last one, so that it spares a dialog that lies over the window.
  void touch();
  void flush_changes_to(CellWindow& screen);

 private:
  struct Span {
    int first = 0;
    int last = -1;
  };

  std::size_t index(CellPos place) const { return static_cast<std::size_t>(place.row) * cols_ + place.col; }
  void note_change(CellPos place);
  bool advance(Cell cell, AtEnd at_end);
  bool next_line(Cell blank, AtEnd at_end);

  CellPos origin_;
  int rows_;
  int cols_;
  CellPos cursor_;
  std::vector<Cell> cells_;
  std::vector<Span> changed_;  // one for each row
};

}  // namespace dv
