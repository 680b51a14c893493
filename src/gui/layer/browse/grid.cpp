// The grid widget: construction, its column list, its rows and the stabilize step that the xBase browse repeats until
// the grid is stable.
#include "gui/layer/browse/grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

#include "core/runtime.h"

namespace dv {
namespace {

constexpr TraceBits kTraceGrid = mask1(0x8);
constexpr TraceBits kTraceColumnsGone = mask1(0x200) | mask3(0x100000);
constexpr TraceBits kTraceFailures = mask1(0x808);
constexpr int kHeaderMargin = 10, kCellMargin = 4;
constexpr int kStabilizeSpacing = 35;

}  // namespace

DvGuiTBrowse::DvGuiTBrowse(QWidget* parent, const char* name) : QAbstractScrollArea(parent), DvGuiWidget(kBrowseGrid) {
  if (name) setObjectName(name);
  headerModel_ = new QStandardItemModel(0, 0, this);
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(headerModel_);
  header_->setSectionsMovable(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setMinimumSectionSize(1);
  header_->setFixedHeight(TB_nRowHeight);
  header_->setFocusPolicy(Qt::NoFocus);
  setViewportMargins(0, TB_nRowHeight, 0, 0);
  connect(header_, &QHeaderView::sectionResized, this, [this](int col, int, int) { columnWidthChanged(col); });
  for (QWidget* watched :
       {static_cast<QWidget*>(verticalScrollBar()), static_cast<QWidget*>(horizontalScrollBar()), viewport()}) {
    watched->installEventFilter(this);
    watched->setMouseTracking(true);
    watched->setFocusPolicy(Qt::NoFocus);
  }
  setMouseTracking(true);
  TB_grip = new DvGuiTBrowseResizeGrip(this);
  TB_grip->unsetCursor();
  TB_grip->setMouseTracking(true);
  TB_grip->installEventFilter(this);
  TB_grip->setFocusPolicy(Qt::NoFocus);
  setCornerWidget(TB_grip);
  TB_grip->show();
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderSingleStepSub) movePageUp_();
    if (action == QAbstractSlider::SliderSingleStepAdd) movePageDown_();
  });
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
}

// The columns stay with the xBase columns that made them; they only learn that they are in no grid any more.
DvGuiTBrowse::~DvGuiTBrowse() {
  for (DvGuiTBrowseCol* column : TB_columns) column->TC_browse = nullptr;
  TB_columns.clear();
  TB_pendingCells.clear();
}

DvGuiTBrowseCol* DvGuiTBrowse::column(int col) const {
  return col >= 0 && col < numCols() ? TB_columns[static_cast<size_t>(col)] : nullptr;
}

void DvGuiTBrowse::setFont(const QFont& font) {
  QAbstractScrollArea::setFont(font);
  viewport()->update();
}

void DvGuiTBrowse::labelColumn(int col) {
  const DvGuiTBrowseCol* shown = column(col);
  headerModel_->setHeaderData(col, Qt::Horizontal, shown->TC_header);
  header_->resizeSection(col, shown->TC_nWidth);
}

// The header's sections follow the list; their labels and widths are set again from the columns.
void DvGuiTBrowse::setHeaderColumns() {
  const QSignalBlocker quiet(header_);
  headerModel_->setColumnCount(numCols());
  for (int col = 0; col < numCols(); ++col) labelColumn(col);
}

void DvGuiTBrowse::afterColumnsChanged() {
  setHeaderColumns();
  updateScrollRanges();
  if (isVisible()) {
    viewport()->update();
    header_->viewport()->update();
  }
}

bool DvGuiTBrowse::addCol(DvGuiTBrowseCol* column) {
  TB_columns.push_back(column);
  column->TC_browse = this;
  column->setCacheCost(2 * TB_nCacheSize);
  if (curCol_ < 0) curCol_ = 0;  // as a table's first column is current once it has one
  afterColumnsChanged();
  return true;
}

bool DvGuiTBrowse::insertCol(int pos, DvGuiTBrowseCol* column) {
  if (pos < 0 || pos >= numCols()) return false;
  TB_columns.insert(TB_columns.begin() + pos, column);
  column->TC_browse = this;
  column->setCacheCost(2 * TB_nCacheSize);
  afterColumnsChanged();
  return true;
}

// The column replaced only leaves the grid: its xBase column still owns it.
bool DvGuiTBrowse::setCol(int pos, DvGuiTBrowseCol* column, const QString* header) {
  if (pos < 0 || pos >= numCols()) return false;
  DvGuiTBrowseCol*& place = TB_columns[static_cast<size_t>(pos)];
  if (place != column) {
    DV_TRACE(kTraceColumnsGone, "-> DvGuiTBrowse::setCol() releasing=%p %s\n", static_cast<void*>(place),
             vgsCallstack());
    if (column->TC_browse && column->TC_browse != this) column->TC_browse->releaseCol(column);
    place->TC_browse = nullptr;
    place = column;
    column->TC_browse = this;
  }
  if (header) column->TC_header = *header;
  column->setCacheCost(2 * TB_nCacheSize);
  afterColumnsChanged();
  return true;
}

void DvGuiTBrowse::takeOutColumn(int pos) {
  DvGuiTBrowseCol* leaving = TB_columns[static_cast<size_t>(pos)];
  TB_columns.erase(TB_columns.begin() + pos);
  leaving->TC_browse = nullptr;
  for (auto it = TB_pendingCells.begin(); it != TB_pendingCells.end();) {
    it = it->second >= numCols() ? TB_pendingCells.erase(it) : std::next(it);
  }
  afterColumnsChanged();
  if (numCols() == 0) {
    setNumRows(1);
    setCurrentCell(-1, -1);
  } else if (curCol_ >= numCols()) {
    setCurrentCell(curRow_, numCols() - 1);
  }
}

bool DvGuiTBrowse::removeCol(int pos) {
  if (pos < 0 || pos >= numCols()) return false;
  DV_TRACE(mask1(0x200), "-> DvGuiTBrowse::removeCol() releasing=%p %s\n",
           static_cast<void*>(TB_columns[static_cast<size_t>(pos)]), vgsCallstack());
  takeOutColumn(pos);
  return true;
}

bool DvGuiTBrowse::releaseCol(DvGuiTBrowseCol* column) {
  const auto it = std::find(TB_columns.begin(), TB_columns.end(), column);
  if (it == TB_columns.end()) return false;
  DV_TRACE(kTraceGrid, "-> DvGuiTBrowse::releaseCol() releasing ptr=%p %s\n", static_cast<void*>(column),
           vgsCallstack());
  takeOutColumn(static_cast<int>(it - TB_columns.begin()));
  return true;
}

void DvGuiTBrowse::columnWidthChanged(int col) {
  if (DvGuiTBrowseCol* changed = column(col)) changed->TC_nWidth = header_->sectionSize(col);
  updateScrollRanges();
  viewport()->update();
}

void DvGuiTBrowse::setNumRows(int n) {
  if (n < 0) return;
  const bool shrank = n < numRows_;
  numRows_ = n;
  if (curRow_ >= numRows_) curRow_ = numRows_ - 1;
  for (auto it = TB_pendingCells.lower_bound(n); it != TB_pendingCells.end();) it = TB_pendingCells.erase(it);
  updateScrollRanges();
  updateHeaderGeometries();
  viewport()->update();
  (void)shrank;
}

// Widths left at 0 are measured: the header text against the first cell's.
void DvGuiTBrowse::measureColumns(bool with_cells) {
  const QFontMetrics header_font(header_->font()), cell_font(font());
  for (DvGuiTBrowseCol* c : TB_columns) {
    if (c->TC_nWidth != 0) continue;
    if (!with_cells) {
      c->TC_nWidth = cell_font.boundingRect(c->TC_header).width() + kHeaderMargin;
      continue;
    }
    const int by_header = header_font.boundingRect(c->TC_header).width() + kHeaderMargin;
    const int by_cell = c->TC_curText ? cell_font.boundingRect(*c->TC_curText).width() + kCellMargin : 0;
    c->TC_nWidth = std::max(by_header, by_cell);
  }
  setHeaderColumns();
  TB_bInitColumns = false;
}

void DvGuiTBrowse::setupFirstStabilize() {
  TB_bFirstStabilize = false;
  TB_nMinHeight = TB_nRowHeight + kStabilizeSpacing;
  fixScrollBarModes();
  const bool bars =
      horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  if (bars) {
    setCornerWidget(TB_grip);
    TB_grip->show();
  } else {
    TB_grip->hide();
  }
  const int h = heightForVisibleRows();
  if (isResizable()) {
    resize(width(), h);
  } else {
    setFixedSize(width(), h);
  }
  if (!TB_bCacheSizeSet) setCacheSize(visibleRows());
}

void DvGuiTBrowse::applyColumnsChanged() {
  const QSignalBlocker quiet(header_);
  for (int i = 0; i < numCols(); ++i) {
    const DvGuiTBrowseCol* c = TB_columns[static_cast<size_t>(i)];
    if (header_->sectionSize(i) != c->TC_nWidth) header_->resizeSection(i, c->TC_nWidth);
    if (headerModel_->headerData(i, Qt::Horizontal).toString() != c->TC_header) {
      headerModel_->setHeaderData(i, Qt::Horizontal, c->TC_header);
    }
  }
  TB_bColumnsChanged = false;
  updateScrollRanges();
  viewport()->update();
}

bool DvGuiTBrowse::stabilize() {
  DV_TRACE(mask3(0x100000), "%s -> DvGuiTBrowse::stabilize()/%d first=%d %s\n", vgs_timestamp(Stamp::time), __LINE__,
           TB_bFirstStabilize, vgsCallstack());
  const bool late = !isResizable() && TB_bFirstStabilize && !TB_bCacheSizeSet;
  if (TB_countType == NoCount) {
    if (!TB_bCacheSizeSet) TB_nCacheSize = 1;
    TB_restartFromDatabaseTop(false);
  }
  if (TB_bFirstStabilize) setupFirstStabilize();
  if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOn && columnsExceedView()) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCornerWidget(TB_grip);
    TB_grip->show();
  }
  if (late) setCacheSize(visibleRows());
  if (TB_bDataChanged) {
    refreshDisplay();
    TB_bDataChanged = false;
  } else {
    int prev = -1;
    const std::map<int, int> pending = std::exchange(TB_pendingCells, {});
    for (const auto& [row, col] : pending) {
      if (kTraceGrid.on()) qDebug("DvGuiTBrowse::stabilize() : [%d, %d]", row, col);
      if (row != prev) {
        if (!TB_skipDatabaseToRow(row, true) && kTraceGrid.on()) {
          qDebug("DvGuiTBrowse::stabilize() : Row %d is unavailable!!!", row);
        }
        if (kTraceGrid.on()) qDebug("DvGuiTBrowse::stabilize() : skipped to row ==> %d ", row);
      }
      updateCell(row, col);
      prev = row;
    }
  }
  TB_pendingCells.clear();
  if (numRows_ == 0 && kTraceFailures.on())
    qDebug("DvGuiTBrowse::stabilize() : ERROR : no any visible rows available !!!");
  adjustDatabaseRow();
  if (TB_bColumnsChanged) applyColumnsChanged();
  if (isHidden()) {
    if (kTraceGrid.on()) qDebug("\nDvGuiTBrowse::stabilize() --- === show() === ----");
    show();
  }
  DV_TRACE(mask3(0x100000), "%s <- DvGuiTBrowse::stabilize() %s\n", vgs_timestamp(Stamp::time), vgsCallstack());
  return true;
}

}  // namespace dv
