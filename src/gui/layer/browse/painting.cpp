// How the grid looks and answers the mouse: cells painted from the column caches alone, the highlighted cell whose
// place the standard i/o cursor follows, the geometry that the xBase browse asks about, and resizing by the edges.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>
#include <utility>

#include "core/runtime.h"
#include "gui/layer/browse/grid.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFailures = mask1(0x808) | mask3(0x100000);
constexpr TraceBits kTraceEvents = mask3(0x200000);
constexpr int kMaxWidth = 32000;
constexpr int kCornerReach = 10, kEdgeReach = 5, kBarReach = 5;
constexpr int kDragSpacing = 35;

enum CellColour : int { kOrdinaryCell = 0, kCurrentCell = 1, kCurrentRowCell = 2 };
enum ButtonBits : int {
  kLeftButton = 0x1,
  kMiddleButton = 0x10,
  kRightButton = 0x100,
  kShiftBit = 0x1000,
  kCtrlBit = 0x10000,
  kAltBit = 0x100000,
};

// Code 0 is a table item's own default: numbers to the right, other text to the left.
Qt::Alignment alignment_of(int code, const QString& text) {
  switch (code) {
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    case 3: return Qt::AlignCenter;
  }
  bool number = false;
  text.trimmed().toDouble(&number);
  return (number || text.isEmpty() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

const QColor* text_colour(const DvGuiTBrowseCol::TC_ColorData& c, int type, bool row_colours) {
  if (!row_colours || type == kOrdinaryCell) return c.normalFg.get();
  return type == kCurrentCell ? c.currentFg.get() : c.rowFg.get();
}

const QColor* background(const DvGuiTBrowseCol::TC_ColorData& c, int type, bool row_colours) {
  if (!row_colours || type == kOrdinaryCell) return c.normalBg.get();
  return type == kCurrentCell ? c.currentBg.get() : c.rowBg.get();
}

int buttons_of(const QMouseEvent* e) {
  int bits = 0;
  if (e->button() == Qt::LeftButton) bits |= kLeftButton;
  if (e->button() == Qt::MiddleButton) bits |= kMiddleButton;
  if (e->button() == Qt::RightButton) bits |= kRightButton;
  const Qt::KeyboardModifiers keys = e->modifiers();
  if (keys & Qt::ShiftModifier) bits |= kShiftBit;
  if (keys & Qt::ControlModifier) bits |= kCtrlBit;
  if (keys & Qt::AltModifier) bits |= kAltBit;
  return bits;
}

}  // namespace

void DvGuiTBrowseResizeGrip::paintEvent(QPaintEvent* e) {
  if (paintGrip) return QSizeGrip::paintEvent(e);
  QPainter p(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = 2;
  frame.state |= QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
}

int DvGuiTBrowse::contentsX() const { return horizontalScrollBar()->value(); }
int DvGuiTBrowse::contentsY() const { return verticalScrollBar()->value(); }

int DvGuiTBrowse::contentsWidth() const {
  int total = 0;
  for (int col = 0; col < numCols(); ++col) total += header_->sectionSize(col);
  return total;
}

QRect DvGuiTBrowse::cellRect(int row, int col) const {
  return {header_->sectionViewportPosition(col), row * TB_nRowHeight - contentsY(), header_->sectionSize(col),
          TB_nRowHeight};
}

void DvGuiTBrowse::updateCell(int row, int col) {
  if (row < 0 || col < 0 || row >= numRows_ || col >= numCols()) return;
  viewport()->update(cellRect(row, col));
}

void DvGuiTBrowse::repaintContents() { viewport()->update(); }

void DvGuiTBrowse::updateScrollRanges() {
  QScrollBar* vertical = verticalScrollBar();
  const int height = viewport()->height();
  vertical->setRange(0, std::max(0, numRows_ * TB_nRowHeight - height));
  vertical->setPageStep(std::max(1, height));
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, std::max(0, contentsWidth() - viewport()->width()));
  horizontal->setPageStep(std::max(1, viewport()->width()));
  horizontal->setSingleStep(TB_nRowHeight);
}

void DvGuiTBrowse::scrollContentsBy(int dx, int) {
  if (dx != 0) header_->setOffset(contentsX());
  viewport()->update();
}

void DvGuiTBrowse::ensureCellVisible(int row, int col) {
  const int top = row * TB_nRowHeight, height = viewport()->height();
  QScrollBar* vertical = verticalScrollBar();
  if (top < vertical->value()) vertical->setValue(top);
  if (top + TB_nRowHeight > vertical->value() + height) vertical->setValue(top + TB_nRowHeight - height);
  const int left = header_->sectionPosition(col), width = viewport()->width();
  QScrollBar* horizontal = horizontalScrollBar();
  if (left + header_->sectionSize(col) > horizontal->value() + width) {
    horizontal->setValue(left + header_->sectionSize(col) - width);
  }
  if (left < horizontal->value()) horizontal->setValue(left);
}

void DvGuiTBrowse::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  drawContents(&p, e->rect());
}

// Painting reads the caches only and runs no xBase code: the check for changed data, the refetch of rows whose colours
// follow the current row and the cursor report wait until the paint is over.
void DvGuiTBrowse::drawContents(QPainter* p, const QRect& region) {
  p->fillRect(region, palette().brush(QPalette::Base));
  if (TB_countType == NoCount) return;
  if (TB_bDataChanged) return;
  deferAfterPaint(false);
  if (TB_bRowColors && TB_nPrevRow != curRow_) return;
  const int first_row = std::max(0, (region.top() + contentsY()) / TB_nRowHeight);
  const int last_row = std::min(numRows_ - 1, (region.bottom() + contentsY()) / TB_nRowHeight);
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = 0; col < numCols(); ++col) {
      const QRect cell = cellRect(row, col);
      if (cell.right() < region.left() || cell.left() > region.right() || cell.width() <= 0) continue;
      paintCell(p, row, col, cell);
    }
  }
  for (int col = 0; col < numCols(); ++col)
    TB_columns[static_cast<size_t>(col)]->TC_nVisibleWidth = colVisibleWidth(col);
}

void DvGuiTBrowse::deferAfterPaint(bool report_cursor) {
  reportCursor_ = reportCursor_ || report_cursor;
  if (std::exchange(afterPaintPosted_, true)) return;
  QMetaObject::invokeMethod(this, &DvGuiTBrowse::afterPaint, Qt::QueuedConnection);
}

void DvGuiTBrowse::afterPaint() {
  afterPaintPosted_ = false;
  if (std::exchange(reportCursor_, false)) {
    const BlockedEvents blocked;
    _bb_gTbrowse_RefreshColRow4Stdio(absXpos(), absYpos(), 0);
  }
  if (TB_countType == NoCount || TB_bDataChanged) return;
  if (dataChanged()) {
    TB_bDataChanged = true;  // the next stabilize rebuilds the rows
    return;
  }
  if (TB_bRowColors && TB_nPrevRow != curRow_) {
    const int previous = std::exchange(TB_nPrevRow, curRow_);
    refreshRow(previous);
    refreshCurrentRow();
  }
}

void DvGuiTBrowse::paintCell(QPainter* p, int row, int col, const QRect& cr) {
  const bool highlighting = TB_bAutoHilite || TB_bHilite;
  const bool sel = row == curRow_ && col == curCol_ && highlighting;
  int type = kOrdinaryCell;
  if (highlighting && row == curRow_) type = col == curCol_ ? kCurrentCell : kCurrentRowCell;
  if (sel) deferAfterPaint(true);
  DvGuiTBrowseCol* shown = column(col);
  if (!shown) {
    if (kTraceFailures.on()) qDebug("DvGuiTBrowse::paintCell() : column %d not found!", col);
    return;
  }
  const int d = TB_tblRowToDbRow(row);
  if (shown->TC_dataCallback && !shown->isCached(d, sel)) {
    TB_pendingCells[row] = col;
    return;
  }
  shown->fetch(d, sel);
  const QString text = shown->TC_curText ? *shown->TC_curText : QString();
  p->save();
  QPalette colours = palette();
  QColor fore = colours.color(sel ? QPalette::HighlightedText : QPalette::Text);
  QBrush back = colours.brush(sel ? QPalette::Highlight : QPalette::Base);
  if (shown->TC_curColors) {
    const DvGuiTBrowseCol::TC_ColorData& c = *shown->TC_curColors;
    if (c.rowFg || c.rowBg) TB_bRowColors = true;
    if (const QColor* fg = text_colour(c, type, TB_bRowColors)) fore = *fg;
    if (const QColor* bg = background(c, type, TB_bRowColors)) back = QBrush(*bg);
    if (c.font) p->setFont(*c.font);
  }
  p->fillRect(cr, back);
  p->setPen(fore);
  p->drawText(cr.adjusted(2, 0, -2, 0), static_cast<int>(alignment_of(shown->TC_nAlign, text)), text);
  p->restore();
  if (showGrid_) {
    p->save();
    p->setPen(colours.color(QPalette::Mid));
    p->drawLine(cr.right(), cr.top(), cr.right(), cr.bottom());
    p->drawLine(cr.left(), cr.bottom(), cr.right(), cr.bottom());
    p->restore();
  }
}

void DvGuiTBrowse::setShowGrid(bool on) {
  showGrid_ = on;
  viewport()->update();
}

void DvGuiTBrowse::hilite() {
  TB_bHilite = true;
  updateCell(curRow_, curCol_);
}

int DvGuiTBrowse::visibleRows() {
  int a = 0;
  if (isVisible()) {
    a = viewport()->height();
  } else {
    fixScrollBarModes();
    const int k = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? 2 : 1;
    a = height() - k * TB_nRowHeight;
  }
  return a / TB_nRowHeight + (a % TB_nRowHeight > TB_nRowHeight / 2 ? 1 : 0);
}

int DvGuiTBrowse::heightForVisibleRows() {
  fixScrollBarModes();
  const int j = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? 1 : 0;
  return TB_nRowHeight * (visibleRows() + j + 1) + 2 * frameWidth() - 1;
}

int DvGuiTBrowse::heightForCacheRows() {
  fixScrollBarModes();
  const int j = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? 1 : 0;
  return TB_nRowHeight * (TB_nCacheSize + j + 1) + 2 * frameWidth() - 1;
}

bool DvGuiTBrowse::columnsExceedView() const {
  int total = 0;
  for (const DvGuiTBrowseCol* c : TB_columns) total += c->TC_nWidth;
  return total > width() - verticalScrollBar()->sizeHint().width() - 2 * frameWidth();
}

void DvGuiTBrowse::fixScrollBarModes() {
  if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded) {
    const bool on = isResizable() || columnsExceedView();
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

int DvGuiTBrowse::leftVisibleCol() const { return header_->logicalIndexAt(0); }

int DvGuiTBrowse::rightVisibleCol() const {
  const int left = leftVisibleCol();
  if (left < 0) return -1;
  int last = left;
  for (int col = left; col < numCols(); ++col) {
    if (header_->sectionViewportPosition(col) < viewport()->width()) last = col;
  }
  return last;
}

int DvGuiTBrowse::colVisibleWidth(int col) const {
  const int left = header_->sectionPosition(col), width = header_->sectionSize(col);
  const int from = contentsX(), to = contentsX() + viewport()->width();
  return width - std::max(0, from - left) - std::max(0, left + width - to);
}

// The current cell's corner in the contents of the grid's screen, where the standard i/o cursor goes.
int DvGuiTBrowse::absXpos() const {
  const DvGuiScreen* screen = getDvGuiScreenPtr(TB_windowId, "DvGuiTBrows::absXpos()");
  if (!screen) return 0;
  const QPoint cell =
      viewport()->mapTo(screen->canvas(), cellRect(std::max(curRow_, 0), std::max(curCol_, 0)).topLeft());
  return std::max(cell.x(), mapTo(screen->canvas(), QPoint(0, 0)).x() + frameWidth());
}

int DvGuiTBrowse::absYpos() const {
  const DvGuiScreen* screen = getDvGuiScreenPtr(TB_windowId, "DvGuiTBrows::absYpos()");
  if (!screen) return 0;
  const QPoint cell =
      viewport()->mapTo(screen->canvas(), cellRect(std::max(curRow_, 0), std::max(curCol_, 0)).topLeft());
  return std::max(cell.y(), mapTo(screen->canvas(), QPoint(0, 0)).y() + frameWidth() + TB_nRowHeight);
}

int DvGuiTBrowse::colVisibleCoord(int col) const {
  const DvGuiScreen* screen = getDvGuiScreenPtr(TB_windowId, "DvGuiTBrows::absXpos()");
  if (!screen) return -9;
  return viewport()->mapTo(screen->canvas(), cellRect(std::max(curRow_, 0), col).topLeft()).x();
}

int DvGuiTBrowse::hitTest(int x, int y) const {
  const QPoint p = mapFromGlobal(QPoint(x, y));
  const int w = width(), h = height(), top = TB_nRowHeight;
  DV_TRACE(kTraceEvents, "%s %s/%d hitTest(x=%d,y=%d) p.x=%d p.y=%d top=%d width=%d height=%d\n", vgs_timestr(),
           __FILE__, __LINE__, x, y, p.x(), p.y(), top, w, h);
  if (p.x() < 0 || p.y() < 0 || p.x() > w || p.y() > h) return kGridHitOutside;
  struct Corner {
    QPoint at;
    int code;
  };
  for (const Corner& c : {Corner{{0, 0}, kGridHitTopLeft}, Corner{{w, 0}, kGridHitTopRight},
                          Corner{{w, h}, kGridHitBottomRight}, Corner{{0, h}, kGridHitBottomLeft}}) {
    if (p == c.at) return c.code;
  }
  if (p.y() == 0) return kGridHitTopEdge;
  if (p.x() == w) return kGridHitRightEdge;
  if (p.y() == h) return kGridHitBottomEdge;
  if (p.x() == 0) return kGridHitLeftEdge;
  if (p.x() >= viewport()->width() - kBarReach) return kGridHitVerticalBar;
  if (p.y() >= top + viewport()->height()) return kGridHitHorizontalBar;
  if (p.y() > top) return kGridHitCell;
  return p.y() < top ? kGridHitHeader : kGridHitHeaderLine;
}

void DvGuiTBrowse::setupRowHeight(int height) {
  TB_nRowHeight = height;
  if (mask1(0x8).on()) qDebug("DvGuiTBrowse::setupRowHeight(): renew height to %d", height);
  bool changed = false;
  if (header_->height() != height) {
    header_->setFixedHeight(height);
    setViewportMargins(0, height, 0, 0);
    changed = true;
  }
  if (horizontalScrollBar()->height() != height) {
    horizontalScrollBar()->setFixedHeight(height);
    changed = true;
  }
  updateScrollRanges();
  updateHeaderGeometries();
  if (changed || numRows_ > 0) viewport()->update();
}

void DvGuiTBrowse::setResizable(bool on) {
  TB_resizeState = on ? kResizeArmed : kResizeOff;
  TB_grip->paintGrip = on;
  setCornerWidget(TB_grip);
  if (on) {
    setMinimumSize(TB_nMinWidth, TB_nMinHeight);
    setMaximumSize(kMaxWidth, heightForCacheRows());
  }
  resize(size());
}

void DvGuiTBrowse::updateHeaderGeometries() {
  if (TB_bInGeometry) return;
  TB_bInGeometry = true;
  const QRect inner = viewport()->geometry();
  header_->setGeometry(inner.left(), inner.top() - TB_nRowHeight, inner.width(), TB_nRowHeight);
  header_->setOffset(contentsX());
  TB_bInGeometry = false;
}

// The scroll area keeps a corner widget below a lone vertical bar; the grip shows while either bar does.
void DvGuiTBrowse::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  const bool bars = verticalScrollBar()->isVisibleTo(this) || horizontalScrollBar()->isVisibleTo(this);
  if (QWidget* corner = cornerWidget()) corner->setVisible(bars);
  updateScrollRanges();
  updateHeaderGeometries();
  if (mask1(0x8).on()) {
    qDebug(
        "DvGuiTBrowse::resizeEvent() : set new page step=%d, visible page size=%d, height of contents=%d, min/max "
        "value=%d/%d",
        verticalScrollBar()->pageStep(), visibleRows() * TB_nRowHeight, numRows_ * TB_nRowHeight,
        verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
  }
}

bool DvGuiTBrowse::trackResizeEdge(QPoint at) {
  const int x = at.x(), y = at.y(), w = width(), h = height();
  switch (TB_resizeState) {
    case kResizeOff: return false;
    case kResizeDragging:
      TB_nMinHeight = TB_nRowHeight + kDragSpacing;
      if (TB_resizeEdge == kBottomEdge) resize(w, std::max(y, TB_nMinHeight));
      if (TB_resizeEdge == kRightEdge) resize(std::max(x, TB_nMinWidth), h);
      if (TB_resizeEdge == kCorner) resize(std::max(x, TB_nMinWidth), std::max(y, TB_nMinHeight));
      return true;
  }
  const auto near = [](int v, int edge, int reach) { return v >= edge - reach && v <= edge + reach; };
  if (near(x, w, kCornerReach) && near(y, h, kCornerReach)) {
    setCursor(Qt::SizeFDiagCursor);
    TB_resizeEdge = kCorner;
  } else if (near(x, w, kEdgeReach)) {
    setCursor(Qt::SplitHCursor);
    TB_resizeEdge = kRightEdge;
  } else if (near(y, h, kEdgeReach)) {
    setCursor(Qt::SplitVCursor);
    TB_resizeEdge = kBottomEdge;
  } else {
    TB_resizeState = kResizeArmed;
    unsetCursor();
    return false;
  }
  TB_resizeState = kResizeOverEdge;
  return true;
}

bool DvGuiTBrowse::beginResizeDrag() {
  if (TB_resizeState != kResizeOverEdge) return false;
  TB_resizeState = kResizeDragging;
  return true;
}

bool DvGuiTBrowse::endResizeDrag() {
  if (TB_resizeState == kResizeOff) return false;
  unsetCursor();
  if (TB_resizeState == kResizeArmed) return false;
  TB_resizeState = kResizeArmed;
  return true;
}

// A press on a cell makes it current, unless the click switch or the mouse is off.
void DvGuiTBrowse::pressCell(QPoint at) {
  if (!clicks_ || !TB_bMouseOn) return;
  const int row = (at.y() + contentsY()) / TB_nRowHeight, col = header_->logicalIndexAt(at.x());
  if (row < 0 || row >= numRows_ || col < 0) return;
  if (row != curRow_) TB_nPrevRow = curRow_;
  setCurrentCell(row, col);
}

void DvGuiTBrowse::mousePressEvent(QMouseEvent* e) {
  DV_TRACE(kTraceEvents, "%s %s/%d mousePressEvent() mouse:x=%d y=%d\n", vgs_timestr(), __FILE__, __LINE__,
           e->position().toPoint().x(), e->position().toPoint().y());
  if (!beginResizeDrag()) QAbstractScrollArea::mousePressEvent(e);
}

void DvGuiTBrowse::mouseReleaseEvent(QMouseEvent* e) {
  DV_TRACE(kTraceEvents, "%s %s/%d mouseReleaseEvent() mouse:x=%d y=%d\n", vgs_timestr(), __FILE__, __LINE__,
           e->position().toPoint().x(), e->position().toPoint().y());
  if (!endResizeDrag()) QAbstractScrollArea::mouseReleaseEvent(e);
}

void DvGuiTBrowse::mouseMoveEvent(QMouseEvent* e) {
  DV_TRACE(kTraceEvents, "%s %s/%d mouseMoveEvent() mouse:x=%d y=%d\n", vgs_timestr(), __FILE__, __LINE__,
           e->position().toPoint().x(), e->position().toPoint().y());
  if (!trackResizeEdge(e->position().toPoint())) QAbstractScrollArea::mouseMoveEvent(e);
}

bool DvGuiTBrowse::handleMouse(QEvent* e, QPoint at, bool on_viewport) {
  const bool mouse_off = !TB_bMouseOn && on_viewport;
  switch (e->type()) {
    case QEvent::MouseMove: return trackResizeEdge(at) || mouse_off;
    case QEvent::MouseButtonPress: {
      auto* press = static_cast<QMouseEvent*>(e);
      TB_nMouseButtons = buttons_of(press);
      TB_callbackRet = 0;
      DV_TRACE(kTraceEvents, "%s %s/%d EventFilter() type=%d=MouseButtonPress mouse:x=%d y=%d state=0x%X\n",
               vgs_timestr(), __FILE__, __LINE__, e->type(), at.x(), at.y(), TB_nMouseButtons);
      if (beginResizeDrag() || mouse_off) return true;
      if (on_viewport && press->button() == Qt::LeftButton) pressCell(press->position().toPoint());
      return on_viewport;
    }
    case QEvent::MouseButtonRelease: {
      DV_TRACE(kTraceEvents, "%s %s/%d EventFilter() TB_callbackRet=%d type=%d=MouseButtonRelease mouse:x=%d y=%d\n",
               vgs_timestr(), __FILE__, __LINE__, TB_callbackRet, e->type(), at.x(), at.y());
      TB_nMouseButtons = 0;
      const int answer = std::exchange(TB_callbackRet, 0);
      if (answer < 0) _bb_gtbrowse_SendUp(control());
      if (answer > 0) _bb_gtbrowse_SendDown(control());
      return endResizeDrag() || mouse_off;
    }
    case QEvent::MouseButtonDblClick:
      DV_TRACE(kTraceEvents, "%s %s/%d EventFilter() eating DoubleClick\n", vgs_timestr(), __FILE__, __LINE__);
      return true;
    default: return false;
  }
}

bool DvGuiTBrowse::eventFilter(QObject* o, QEvent* e) {
  if (dvGuiMainWin && dvGuiMainWin->invokeCallBackFn(e, o, "Tbrowse") == 0) return true;
  auto* watched = qobject_cast<QWidget*>(o);
  if (!watched) return QAbstractScrollArea::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      if (handleMouse(e, at, watched == viewport())) return true;
      break;
    }
    case QEvent::KeyPress:
      DV_TRACE(kTraceEvents, "%s %s/%d EventFilter() TB_callbackRet=%d type=%d=KeyPress key=%d\n", vgs_timestr(),
               __FILE__, __LINE__, TB_callbackRet, e->type(), static_cast<QKeyEvent*>(e)->key());
      break;
    case QEvent::Enter:
      DV_TRACE(kTraceEvents, "%s %s/%d EventFilter() Enter Tbrowse widget\n", vgs_timestr(), __FILE__, __LINE__);
      break;
    case QEvent::Leave:
      DV_TRACE(kTraceEvents, "%s %s/%d EventFilter() Leaving Tbrowse widget\n", vgs_timestr(), __FILE__, __LINE__);
      break;
    default: break;
  }
  return QAbstractScrollArea::eventFilter(o, e);
}

int DvGuiTBrowse::movePageUp_() {
  DV_TRACE(kTraceEvents, "%s %s/%d movePageUp_()\n", vgs_timestr(), __FILE__, __LINE__);
  TB_callbackRet = PageUpClickCallback(control(), TB_nMouseButtons);
  return TB_callbackRet;
}

int DvGuiTBrowse::movePageDown_() {
  DV_TRACE(kTraceEvents, "%s %s/%d movePageDown_()\n", vgs_timestr(), __FILE__, __LINE__);
  TB_callbackRet = PageDownClickCallback(control(), TB_nMouseButtons);
  return TB_callbackRet;
}

}  // namespace dv
