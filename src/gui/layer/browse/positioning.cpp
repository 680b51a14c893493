// How the grid's table rows map onto the data, and how it moves through the data by its browse's callbacks alone.
// Data rows count from where the data cursor stood when the last restart began; table row r shows data row
// r + TB_nRowOffset.
#include <QScrollBar>
#include <algorithm>

#include "core/runtime.h"
#include "gui/layer/browse/grid.h"

namespace dv {
namespace {

constexpr TraceBits kTraceGrid = mask1(0x8);
constexpr TraceBits kTraceGridAll = mask1(0x8) | mask3(0x100000);
constexpr TraceBits kTraceFailures = mask1(0x808);

}  // namespace

int DvGuiTBrowse::TB_tblRowToDbRow(int row) const {
  if (TB_countType == NoCount) {
    if (kTraceGridAll.on()) qDebug("DvGuiTBrowse::TB_tblRowToDbRow(nRow) : TB_countType is NoCount! It is very bad.");
    return 0;
  }
  return row + TB_nRowOffset;
}

bool DvGuiTBrowse::TB_skipDatabaseToRow(int row, bool fetch) {
  if (!TB_skipCallback) {
    if (kTraceGrid.on()) qDebug("DvGuiTBrowse::TB_skipDatabaseToRow(): SKIP callback not installed!");
    return false;
  }
  DV_TRACE(kTraceGridAll, "-> DvGuiTBrowse::TB_skipDatabaseToRow(%d)/%d TB_countType=%d NoCount=%d\n", row, __LINE__,
           TB_countType, NoCount);
  if (TB_countType == NoCount) return false;
  const int need = TB_tblRowToDbRow(row) - TB_nLastDbRow;
  DV_TRACE(kTraceGrid, "-> DvGuiTBrowse::TB_skipDatabaseToRow()/%d dbRow=%d TB_nLastDbRow=%d nNeedSkip=%d\n", __LINE__,
           TB_tblRowToDbRow(row), TB_nLastDbRow, need);
  {
    const BlockedEvents blocked;
    TB_nLastSkip = TB_skipCallback(control(), need);
  }
  TB_nLastDbRow += TB_nLastSkip;
  DV_TRACE(kTraceGrid, "-> DvGuiTBrowse::TB_skipDatabaseToRow()/%d TB_nLastSkip=%d TB_nLastDbRow=%d\n", __LINE__,
           TB_nLastSkip, TB_nLastDbRow);
  if (TB_nLastSkip != need) return false;
  if (fetch) TB_fetchRow();
  return true;
}

bool DvGuiTBrowse::TB_skipDb(int n) {
  if (!TB_skipCallback) {
    if (kTraceGrid.on()) qDebug("DvGuiTBrowse::TB_skipDb(): SKIP callback not installed!");
    return false;
  }
  {
    const BlockedEvents blocked;
    TB_nLastSkip = TB_skipCallback(control(), n);
  }
  TB_nLastDbRow += TB_nLastSkip;
  DV_TRACE(kTraceGridAll, "-> DvGuiTBrowse::TB_skipDb()/%d TB_nLastSkip=%d TB_nLastDbRow=%d\n", __LINE__, TB_nLastSkip,
           TB_nLastDbRow);
  if (TB_nLastSkip != n) return false;
  TB_fetchRow();
  return true;
}

void DvGuiTBrowse::TB_fetchRow() {
  const int d = TB_nLastDbRow, c = TB_tblRowToDbRow(curRow_);
  if (TB_bRefetchAll) {
    for (DvGuiTBrowseCol* column : TB_columns) column->fetch(d, false);
    TB_bRefetchAll = false;
  }
  for (int i = 0; i < numCols(); ++i) {
    TB_columns[i]->fetch(d, false);
    if (i == curCol_ && d == c) TB_columns[i]->fetch(d, true);
  }
}

void DvGuiTBrowse::TB_restartFromDatabaseTop(bool gotop) {
  if (!TB_goTopCallback) return;
  DV_TRACE(mask3(0x100000), "%s DvGuiTBrowse::TB_restartFromDatabaseTop(gotop=%d) %s\n", vgs_timestamp(Stamp::time),
           gotop, vgsCallstack());
  for (DvGuiTBrowseCol* column : TB_columns) column->clearCaches();
  TB_countType = CountFromTop;
  TB_nLastSkip = 1;
  TB_nLastDbRow = 0;
  TB_nRowOffset = 0;
  int found = 1;
  if (gotop) {
    const BlockedEvents blocked;
    found = TB_goTopCallback(control());
  }
  if (found == 0) {
    TB_nLastDbRow = -1;
    setCurrentCell(-1, 0);
    if (TB_bInitColumns) measureColumns(false);
    setNumRows(0);
    return;
  }
  TB_fetchRow();
  if (TB_bInitColumns) measureColumns(true);
  int n = 1;
  while (n < TB_nCacheSize && TB_skipDb(1)) ++n;
  setNumRows(n);
  setCurrentRow(0);
}

void DvGuiTBrowse::TB_restartFromDatabaseBottom() {
  if (!TB_goBottomCallback) return;
  DV_TRACE(mask3(0x100000), "%s DvGuiTBrowse::TB_restartFromDatabaseBottom() %s\n", vgs_timestamp(Stamp::time),
           vgsCallstack());
  for (DvGuiTBrowseCol* column : TB_columns) column->clearCaches();
  TB_countType = CountFromBottom;
  TB_nRowOffset = 0;
  TB_nLastDbRow = 0;
  TB_nLastSkip = 1;
  int found = 0;
  {
    const BlockedEvents blocked;
    found = TB_goBottomCallback(control());
  }
  if (found == 0) {
    TB_nLastDbRow = -1;
    setCurrentCell(-1, 0);
    setNumRows(0);
    return;
  }
  TB_fetchRow();
  int n = 1;
  while (n < TB_nCacheSize && TB_skipDb(-1)) ++n;
  TB_nRowOffset = TB_nLastDbRow;
  setNumRows(n);
  setCurrentRow(n - 1);
}

void DvGuiTBrowse::moveUp() {
  if (curRow_ > 0) {
    setCurrentRow(curRow_ - 1);
  } else if (TB_skipDatabaseToRow(-1, true)) {
    --TB_nRowOffset;
    if (numRows_ < TB_nCacheSize) {
      setNumRows(numRows_ + 1);
    } else {
      repaintContents();
    }
  } else if (TB_hitTopCallback) {
    TB_hitTopCallback(control());
  }
}

void DvGuiTBrowse::moveDown() {
  if (curRow_ < numRows_ - 1) {
    setCurrentRow(curRow_ + 1);
  } else if (TB_skipDatabaseToRow(numRows_, true)) {
    if (numRows_ >= TB_nCacheSize) {
      ++TB_nRowOffset;
      repaintContents();
    } else {
      setNumRows(numRows_ + 1);
      setCurrentRow(numRows_ - 1);
    }
  } else if (TB_hitBottomCallback) {
    TB_hitBottomCallback(control());
  }
}

void DvGuiTBrowse::moveLeft() {
  if (curCol_ > 0) setCurrentCell(curRow_, curCol_ - 1);
}

void DvGuiTBrowse::moveRight() {
  if (curCol_ < numCols() - 1) setCurrentCell(curRow_, curCol_ + 1);
}

void DvGuiTBrowse::panHome() { setCurrentCell(curRow_, 0); }
void DvGuiTBrowse::panEnd() { setCurrentCell(curRow_, numCols() - 1); }

void DvGuiTBrowse::movePageUp() {
  const int page = TB_nCacheSize;
  const int keep = std::max(curRow_, 0);
  if (!TB_skipDatabaseToRow(0, true) && kTraceFailures.on()) {
    qDebug("DvGuiTBrowse::movePageUp() Can`t move to first record!!!");
  }
  int n = 0;
  for (int i = -1; i >= -page && TB_skipDatabaseToRow(i, true); --i) ++n;
  TB_nRowOffset -= n;
  verticalScrollBar()->setValue(0);
  if (n < page) {
    if (keep == 0 && TB_hitTopCallback) {
      TB_hitTopCallback(control());
    } else {
      setCurrentRow(0);
    }
  } else {
    setCurrentRow(-1);
    setCurrentRow(keep);
  }
  if (numRows_ < page && n > 0) {
    setNumRows(std::min(numRows_ + n, page));
  } else {
    repaintContents();
  }
}

// A table shorter than a page that finds rows below its last one grows by them without shifting, as far as they fit
// in a page, and shifts by the rest; so every table row keeps showing a row of the data.
void DvGuiTBrowse::movePageDown() {
  const int page = TB_nCacheSize, last = numRows_;
  const int keep = std::min(curRow_, last - 1);
  if (!TB_skipDatabaseToRow(last - 1, true) && kTraceFailures.on()) {
    qDebug("DvGuiTBrowse::movePageDown() Can`t move to last record!!!");
  }
  int n = 0;
  while (n < page && TB_skipDatabaseToRow(last + n, true)) ++n;
  const int grown = std::min(n, page - last);
  if (grown > 0) setNumRows(last + grown);
  TB_nRowOffset += n - grown;
  if (n < page) {
    if (keep == last - 1 && TB_hitBottomCallback) {
      TB_hitBottomCallback(control());
    } else {
      setCurrentRow(numRows_ - 1);
    }
  } else {
    verticalScrollBar()->setValue(0);
    setCurrentRow(-1);
    setCurrentRow(keep);
  }
  repaintContents();
}

void DvGuiTBrowse::setCurrentRow(int row) {
  TB_nPrevRow = curRow_;
  setCurrentCell(row, curCol_);
}

void DvGuiTBrowse::setCurrentCell(int row, int col) {
  const int old_row = curRow_, old_col = curCol_;
  curRow_ = row < numRows_ ? row : numRows_ - 1;
  curCol_ = col < numCols() ? col : numCols() - 1;
  if (row < 0) curRow_ = -1;
  if (col < 0) curCol_ = -1;
  updateCell(old_row, old_col);
  if (curRow_ >= 0 && curCol_ >= 0) ensureCellVisible(curRow_, curCol_);
  updateCell(curRow_, curCol_);
  if (TB_nColAdjust > 0 && curCol_ >= 0) {
    const QRect cell = cellRect(std::max(curRow_, 0), curCol_);
    const int x = cell.left() + contentsX();
    const int bar = horizontalScrollBar()->value();
    const int width = viewport()->width();
    if (x - TB_nColAdjust < bar) horizontalScrollBar()->setValue(x - TB_nColAdjust);
    if (x + cell.width() + TB_nColAdjust > bar + width) {
      horizontalScrollBar()->setValue(x + cell.width() + TB_nColAdjust - width);
    }
  }
  if (TB_countType == NoCount) return;
  if (!(TB_bAutoHilite || TB_bHilite) || curRow_ < 0) return;
  DvGuiTBrowseCol* current = column(col);
  if (!current) {
    if (kTraceFailures.on()) qDebug("DvGuiTBrowse::paintCell() : column %d not found!", col);
    return;
  }
  const int d = TB_tblRowToDbRow(curRow_);
  if (current->isCached(d, true) || TB_skipDatabaseToRow(curRow_, true)) {
    current->fetch(d, true);
    updateCell(curRow_, curCol_);
    TB_bHilite = false;
  }
}

void DvGuiTBrowse::adjustDatabaseRow() {
  const int target = TB_tblRowToDbRow(curRow_);
  if (target == TB_nLastDbRow) return;
  DV_TRACE(kTraceGridAll, "DvGuiTBrowse::adjustDatabaseRow() need adjust row %d %d\n", TB_nLastDbRow, target);
  TB_skipDatabaseToRow(curRow_, true);
}

void DvGuiTBrowse::refreshCurrentRow() {
  for (DvGuiTBrowseCol* column : TB_columns) column->removeRow(TB_nLastDbRow);
  TB_fetchRow();
  for (int c = leftVisibleCol(); c >= 0 && c <= rightVisibleCol(); ++c) updateCell(curRow_, c);
}

void DvGuiTBrowse::refreshRow(int row) {
  for (DvGuiTBrowseCol* column : TB_columns) column->removeRow(TB_tblRowToDbRow(row));
  TB_fetchRow();
  for (int c = leftVisibleCol(); c >= 0 && c <= rightVisibleCol(); ++c) updateCell(row, c);
}

// The data changed behind the grid: the rows are counted again from the topmost one still reached above the current
// row. A current row that vanished gives way to the nearest row that is left.
void DvGuiTBrowse::refreshDisplay() {
  if (TB_countType == NoCount) return;
  for (DvGuiTBrowseCol* column : TB_columns) column->clearCaches();
  int k = curRow_;
  while (k >= 0 && TB_skipDatabaseToRow(k, true)) --k;
  const int first = k + 1;
  int cur = std::max(curRow_ - first, 0);
  TB_nRowOffset = TB_nLastDbRow;
  int i = cur;
  while (i < TB_nCacheSize && TB_skipDatabaseToRow(i, true)) ++i;
  cur = i > 0 ? std::min(cur, i - 1) : -1;
  if (i != numRows_) {
    setNumRows(i);
  } else {
    repaintContents();
  }
  if (cur != curRow_) setCurrentCell(cur, std::max(curCol_, 0));
  TB_skipDatabaseToRow(curRow_, true);
}

void DvGuiTBrowse::setCacheSize(int n) {
  TB_bCacheSizeSet = true;
  for (DvGuiTBrowseCol* column : TB_columns) column->setCacheCost(2 * n);
  if (TB_countType != NoCount) {
    int i = 0;
    while (i < n && TB_skipDatabaseToRow(i, true)) ++i;
    TB_nCacheSize = n;
    setNumRows(i);
  } else {
    TB_nCacheSize = n;
  }
  if (kTraceGrid.on()) qDebug("DvGuiTBrowse::setCacheSize() new cache size %d", TB_nCacheSize);
  if (isResizable()) {
    setMaximumSize(32000, heightForCacheRows());
    resize(size());
  }
}

bool DvGuiTBrowse::dataChanged() {
  if (!TB_changedCallback) return false;
  const BlockedEvents blocked;
  return TB_changedCallback(control()) > 0;
}

// A change of the data keeps the grid unstable until a stabilize step has rebuilt the rows.
bool DvGuiTBrowse::isStable() {
  if (TB_countType == NoCount) return false;
  if (numRows_ > 0 && TB_tblRowToDbRow(curRow_) != TB_nLastDbRow) return false;
  if (TB_bDataChanged) return false;
  if (dataChanged()) {
    TB_bDataChanged = true;
    return false;
  }
  return TB_pendingCells.empty();
}

}  // namespace dv
