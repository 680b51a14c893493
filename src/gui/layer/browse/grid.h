// The browse grid: a window of rows over data that the grid never reads itself. It moves through the data only by the
// callbacks of its xBase browse, and keeps what its columns fetched in caches keyed by data row, so that painting
// never runs xBase code: a cell whose row is not cached is recorded and painted once `stabilize` fetched it.
#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QColor>
#include <QFont>
#include <QSizeGrip>
#include <map>
#include <memory>
#include <vector>

#include "gui/layer/flat/browse.h"
#include "gui/layer/widgets/widget.h"

class QHeaderView;
class QStandardItemModel;

namespace dv {

class DvGuiTBrowse;

class DvGuiTBrowseCol {
 public:
  // Colours and font of one cell; null means the grid's palette or font. The record owns copies.
  struct TC_ColorData {
    std::unique_ptr<QColor> normalFg, normalBg, currentFg, currentBg, rowFg, rowBg;
    std::unique_ptr<QFont> font;
  };

  DvGuiTBrowseCol(const QString& header, int width, void* self, ColumnDataCallback callback);
  ~DvGuiTBrowseCol();

  bool isCached(int row, bool highlighted);
  void fetch(int row, bool highlighted);
  void setCacheCost(int n);
  void clearCaches();
  void removeRow(int row);

  TC_ColorData* TC_curColors = nullptr;
  QString* TC_curText = nullptr;
  QCache<int, QString> TC_textCache;
  QCache<int, TC_ColorData> TC_colorCache;
  QCache<int, TC_ColorData> TC_hiliteColorCache;
  QString TC_header;
  int TC_nWidth = 0;
  int TC_nVisibleWidth = 0;
  int TC_nAlign = 1;
  void* TC_self = nullptr;
  DvGuiTBrowse* TC_browse = nullptr;
  ColumnDataCallback TC_dataCallback = nullptr;

 private:
  QCache<int, TC_ColorData>& colours(bool highlighted) { return highlighted ? TC_hiliteColorCache : TC_colorCache; }
};

// The grid's corner: it never resizes a window by itself; the grid watches it and resizes itself.
class DvGuiTBrowseResizeGrip : public QSizeGrip {
 public:
  explicit DvGuiTBrowseResizeGrip(QWidget* parent) : QSizeGrip(parent) {}
  bool paintGrip = true;

 protected:
  void mousePressEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent*) override {}
  void paintEvent(QPaintEvent* e) override;
};

class DvGuiTBrowse : public QAbstractScrollArea, public DvGuiWidget {
  Q_OBJECT

 public:
  enum CountType : int { NoCount = 0, CountFromBottom = 1, CountFromTop = 2 };
  enum ResizeState : int { kResizeOff = 0, kResizeArmed = 1, kResizeOverEdge = 2, kResizeDragging = 3 };
  enum ResizeEdge : int { kBottomEdge = 0, kRightEdge = 1, kCorner = 2 };

  explicit DvGuiTBrowse(QWidget* parent, const char* name = nullptr);
  ~DvGuiTBrowse() override;

  // Data model and positioning.
  int TB_tblRowToDbRow(int row) const;
  bool TB_skipDatabaseToRow(int row, bool fetch);
  bool TB_skipDb(int n);
  void TB_fetchRow();
  void TB_restartFromDatabaseTop(bool gotop);
  void TB_restartFromDatabaseBottom();
  void goTop() { TB_restartFromDatabaseTop(true); }
  void goBottom() { TB_restartFromDatabaseBottom(); }
  void moveUp();
  void moveDown();
  void moveLeft();
  void moveRight();
  void panHome();
  void panEnd();
  void movePageUp();
  void movePageDown();
  void setCurrentRow(int row);
  void setCurrentCell(int row, int col);
  void adjustDatabaseRow();
  void refreshCurrentRow();
  void refreshRow(int row);
  void refreshDisplay();
  void setCacheSize(int n);
  int cacheSize() const { return TB_bCacheSizeSet ? TB_nCacheSize : 0; }
  bool stabilize();
  bool isStable();
  bool dataChanged();
  bool addCol(DvGuiTBrowseCol* column);
  bool insertCol(int pos, DvGuiTBrowseCol* column);
  bool setCol(int pos, DvGuiTBrowseCol* column, const QString* header);
  bool removeCol(int pos);
  // Takes the column out of the grid without deleting it; false when it is not there.
  bool releaseCol(DvGuiTBrowseCol* column);
  void setNumRows(int n);
  void columnWidthChanged(int col);

  int numRows() const { return numRows_; }
  int numCols() const { return static_cast<int>(TB_columns.size()); }
  int currentRow() const { return curRow_; }
  int currentColumn() const { return curCol_; }
  DvGuiTBrowseCol* column(int col) const;

  // Painting, geometry and interaction.
  void hilite();
  int visibleRows();
  int heightForVisibleRows();
  int heightForCacheRows();
  bool columnsExceedView() const;
  void fixScrollBarModes();
  int leftVisibleCol() const;
  int rightVisibleCol() const;
  int colVisibleWidth(int col) const;
  int absXpos() const;
  int absYpos() const;
  int colVisibleCoord(int col) const;
  int hitTest(int x, int y) const;
  void setupRowHeight(int height);
  int getRowHeight() const { return TB_nRowHeight; }
  void setResizable(bool on);
  bool isResizable() const { return TB_resizeState != kResizeOff; }
  void setMouseOn(bool on) { TB_bMouseOn = on; }
  void updateHeaderGeometries();
  bool showGrid() const { return showGrid_; }
  void setShowGrid(bool on);
  bool clicksEnabled() const { return clicks_; }
  void setClicksEnabled(bool on) { clicks_ = on; }
  void setFont(const QFont& font);
  QHeaderView* horizontalHeader() const { return header_; }
  int contentsY() const;
  // The rectangle of a cell in viewport coordinates.
  QRect cellRect(int row, int col) const;
  void updateCell(int row, int col);
  void repaintContents();

  std::vector<DvGuiTBrowseCol*> TB_columns;
  int TB_nLastDbRow = 0;
  int TB_nLastSkip = 0;
  int TB_nRowHeight = 20;
  int TB_nCacheSize = 200;
  int TB_nRowOffset = 0;
  int TB_countType = NoCount;
  std::map<int, int> TB_pendingCells;
  bool TB_bMouseOn = true;
  bool TB_bInitColumns = true;
  bool TB_bFirstStabilize = true;
  bool TB_bCacheSizeSet = false;
  bool TB_bColumnsChanged = false;
  bool TB_bDataChanged = false;
  bool TB_bAutoHilite = true;
  bool TB_bHilite = false;
  int TB_nMouseButtons = 0;
  int TB_callbackRet = 0;
  DvGuiTBrowseResizeGrip* TB_grip = nullptr;
  bool TB_bInGeometry = false;
  int TB_resizeState = kResizeArmed;
  int TB_resizeEdge = kBottomEdge;
  int TB_nMinWidth = 30;
  int TB_nMinHeight = 55;
  bool TB_bRefetchAll = true;
  bool TB_bRowColors = false;
  int TB_nPrevRow = 0;
  int TB_windowId = 0;
  SkipCallback TB_skipCallback = nullptr;
  GridCallback TB_goTopCallback = nullptr;
  GridCallback TB_changedCallback = nullptr;
  GridCallback TB_goBottomCallback = nullptr;
  HitCallback TB_hitTopCallback = nullptr;
  HitCallback TB_hitBottomCallback = nullptr;
  int TB_nColAdjust = 0;
  int TB_bColSepEof = 1;

 protected slots:
  int movePageUp_();
  int movePageDown_();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void drawContents(QPainter* p, const QRect& region);
  // What a paint found to do in xBase code, done once the paint is over.
  void deferAfterPaint(bool report_cursor);
  void afterPaint();
  void paintCell(QPainter* p, int row, int col, const QRect& cr);
  void updateScrollRanges();
  void ensureCellVisible(int row, int col);
  void setHeaderColumns();
  void labelColumn(int col);
  void takeOutColumn(int pos);
  void afterColumnsChanged();
  void applyColumnsChanged();
  void setupFirstStabilize();
  void measureColumns(bool with_cells);
  bool trackResizeEdge(QPoint at);
  bool beginResizeDrag();
  bool endResizeDrag();
  bool handleMouse(QEvent* e, QPoint at, bool on_viewport);
  void pressCell(QPoint at);
  int contentsX() const;
  int contentsWidth() const;

  QHeaderView* header_ = nullptr;
  QStandardItemModel* headerModel_ = nullptr;
  int numRows_ = 0;
  int curRow_ = -1;
  int curCol_ = -1;
  bool showGrid_ = true;
  bool clicks_ = true;
  bool afterPaintPosted_ = false;
  bool reportCursor_ = false;
};

// Runs an xBase callback with the event pump held off, and leaves the hold as it found it, so that a callback nested in
// another one does not let the pump loose inside the outer.
class BlockedEvents {
 public:
  BlockedEvents();
  ~BlockedEvents();
  BlockedEvents(const BlockedEvents&) = delete;

 private:
  int saved_;
};

}  // namespace dv
