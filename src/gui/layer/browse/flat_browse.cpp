// The flat functions through which the GUI browse class drives its grid and the grid's columns.
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "core/runtime.h"
#include "gui/layer/browse/grid.h"
#include "gui/layer/flat/browse.h"
#include "gui/layer/widgets/handles.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFlat = mask1(0x8);
constexpr TraceBits kTraceFlatAll = mask1(0x8) | mask3(0x100000);
constexpr TraceBits kTraceFailures = mask1(0x808);

DvGuiTBrowse* grid_of(WidgetHandle h) { return dynamic_cast<DvGuiTBrowse*>(widget_of(h)); }

DvGuiTBrowse* found_or_say(WidgetHandle h, const char* function) {
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid && kTraceFailures.on()) qDebug("** %s(): Couldn't find widget #%ld", function, h);
  return grid;
}

// Runs a step of the grid's own on the grid of the handle; false when there is none.
template <class Step>
bool on_grid(WidgetHandle h, Step step) {
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid) return false;
  step(*grid);
  return true;
}

bool column_missing(const DvGuiTBrowseCol* column, const char* message) {
  if (column) return false;
  if (kTraceFailures.on()) qDebug("%s", message);
  return true;
}

Qt::ScrollBarPolicy policy_of(int on) { return on != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; }

bool area_of(const DvGuiTBrowse* grid, WidgetHandle h, CoordArea* area) {
  return grid && DVGUIGetWidgetCoordArea(grid->TB_windowId, h, area);
}

void keep_resizable(DvGuiTBrowse* grid) {
  if (grid->isResizable()) grid->setResizable(true);
}

}  // namespace

WidgetHandle DVGUITBrowseConstruct(int window_id, int x, int y, int width, int height, int enabled, int fixed_size,
                                   QFont* font, const char* tool_tip, void* self, GridCallback go_top,
                                   GridCallback go_bottom, SkipCallback skip, GridCallback changed, HitCallback hit_top,
                                   HitCallback hit_bottom) {
  const WidgetHandle h =
      DVGUICreateWidget(kBrowseGrid, window_id, nullptr, x, y, width, height, enabled, nullptr, tool_tip);
  if (!h) {
    if (kTraceFailures.on()) qDebug("** DVGUITBrowseConstruct(): Can`t create DvGuiTBrowse object!");
    return 0;
  }
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid) {
    if (kTraceFailures.on()) qDebug("** DVGUITBrowseConstruct(): Can`t cast to DvGuiTBrowse!");
    return 0;
  }
  grid->hide();
  grid->TB_windowId = window_id;
  grid->setControl(static_cast<DVvar*>(self));
  grid->TB_goTopCallback = go_top;
  grid->TB_goBottomCallback = go_bottom;
  grid->TB_skipCallback = skip;
  grid->TB_changedCallback = changed;
  grid->TB_hitTopCallback = hit_top;
  grid->TB_hitBottomCallback = hit_bottom;
  if (font) grid->setFont(*font);
  grid->setResizable(fixed_size == 0);
  if (x < 0 || y < 0) DVGUIMoveWidget(window_id, h, std::max(x, 0), std::max(y, 0));
  if (width < grid->TB_nMinWidth || height < grid->TB_nMinHeight) {
    DVGUIResizeWidget(window_id, h, std::max(width, grid->TB_nMinWidth), std::max(height, grid->TB_nMinHeight));
  }
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseConstruct() => %d\n", grid->visibleRows());
  DV_TRACE(kTraceFlatAll, "-> DVGUITBrowseConstruct(id=%d,x=%d,y=%d,w=%d,h=%d,en=%d,fix=%d,%p,%s,%p,..) => %ld %s\n",
           window_id, x, y, width, height, enabled, fixed_size, static_cast<void*>(font), tool_tip ? tool_tip : "",
           self, h, vgsProcStackText());
  return h;
}

bool DVGUITbrowseDestruct(WidgetHandle h) {
  DV_TRACE(kTraceFlat, "-> DVGUITbrowseDestruct(%ld) %s\n", h, vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid) return false;
  for (DvGuiTBrowseCol* column : grid->TB_columns) column->TC_browse = nullptr;
  grid->TB_columns.clear();
  return DVGUIDeleteWidget(h);
}

bool DVGUITBrowseSetColAdjust(WidgetHandle h, int margin) {
  return on_grid(h, [&](DvGuiTBrowse& g) { g.TB_nColAdjust = margin; });
}

int DVGUITBrowseCacheSetMaxSize(WidgetHandle h, int n) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseCacheSetMaxSize(%ld,%d) %s\n", h, n, vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid) return 0;
  if (n > 0) grid->setCacheSize(n);
  return grid->cacheSize();
}

bool DVGUITBrowseSetTooltip(WidgetHandle h, const char* text) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetTooltip(%ld,%s) %s\n", h, text ? text : "", vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) { g.setToolTip(text ? QString::fromLatin1(text) : QString()); });
}

bool DVGUITBrowseSetSelf(WidgetHandle h, void* self) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetSelf(%ld,%p) %s\n", h, self, vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) { g.setControl(static_cast<DVvar*>(self)); });
}

bool DVGUITBrowseHideShow(WidgetHandle h, int show) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseHideShow(%ld,%d) %s\n", h, show, vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) {
    if (show != 0) {
      g.show();
      g.setFocus();
    } else {
      g.hide();
      g.clearFocus();
    }
  });
}

int DVGUITBrowseHitTest(WidgetHandle h, int y, int x) {
  const DvGuiTBrowse* grid = grid_of(h);
  return grid ? grid->hitTest(x, y) : 0;
}

bool DVGUITBrowseMouseOn(WidgetHandle h, int on) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseMouseOn(%ld,%d) %s\n", h, on, vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) { g.setMouseOn(on != 0); });
}

bool DVGUITBrowseShowGrid(WidgetHandle h, int on) {
  return on_grid(h, [&](DvGuiTBrowse& g) { g.setShowGrid(on != 0); });
}

bool DVGUITBrowseUp(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.moveUp(); });
}
bool DVGUITBrowseDown(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.moveDown(); });
}
bool DVGUITBrowsePageUp(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.movePageUp(); });
}
bool DVGUITBrowsePageDown(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.movePageDown(); });
}
bool DVGUITBrowseLeft(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.moveLeft(); });
}
bool DVGUITBrowseRight(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.moveRight(); });
}
bool DVGUITBrowsePanHome(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.panHome(); });
}
bool DVGUITBrowsePanEnd(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.panEnd(); });
}
bool DVGUITBrowseGoTop(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.goTop(); });
}
bool DVGUITBrowseGoBottom(WidgetHandle h) {
  return on_grid(h, [](DvGuiTBrowse& g) { g.goBottom(); });
}

bool DVGUITBrowseAddColumn(WidgetHandle h, DvGuiTBrowseCol* column) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseAddColumn(%ld,%p) %s\n", h, static_cast<void*>(column), vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid || column_missing(column, "** DvGuiTBrowseAddColumn() : The pointer Column is NULL!")) return false;
  if (column->TC_browse) column->TC_browse->releaseCol(column);
  return grid->addCol(column);
}

bool DVGUITBrowseInsertColumn(WidgetHandle h, int pos, DvGuiTBrowseCol* column) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseInsertColumn(%ld,%d,%p) %s\n", h, pos, static_cast<void*>(column),
           vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid || column_missing(column, "** DvGuiTBrowseInsertColumn() : The pointer Column is NULL!")) return false;
  if (pos < 1 || pos > grid->numCols()) return false;
  if (column->TC_browse) column->TC_browse->releaseCol(column);
  return grid->insertCol(pos - 1, column);
}

bool DVGUITBrowseSetColumn(WidgetHandle h, int pos, DvGuiTBrowseCol* column, const char* header) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetColumn(%ld,%d,%p) %s\n", h, pos, static_cast<void*>(column),
           vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid || column_missing(column, "** DVGUITBrowseSetColumn() : The pointer Column is NULL!")) return false;
  const QString text = QString::fromLatin1(header ? header : "");
  return grid->setCol(pos - 1, column, header ? &text : nullptr);
}

bool DVGUITBrowseRemoveColumn(WidgetHandle h, int pos) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseRemoveColumn(%ld,%d) %s\n", h, pos, vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  return grid && grid->removeCol(pos - 1);
}

int DVGUITBrowseCurrentColumn(WidgetHandle h) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseCurrentColumn(%ld) %s\n", h, vgsProcStackText());
  const DvGuiTBrowse* grid = grid_of(h);
  return grid ? grid->currentColumn() + 1 : 0;
}

int DVGUITBrowseCurrentRow(WidgetHandle h) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseCurrentRow(%ld) %s\n", h, vgsProcStackText());
  const DvGuiTBrowse* grid = grid_of(h);
  return grid ? grid->currentRow() + 1 : 0;
}

bool DVGUITBrowseSetCurrentColumn(WidgetHandle h, int n) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetCurrentColumn(%ld,%d) %s\n", h, n, vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) { g.setCurrentCell(g.currentRow(), n - 1); });
}

bool DVGUITBrowseSetCurrentRow(WidgetHandle h, int n) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetCurrentRow(%ld,%d) %s\n", h, n, vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) { g.setCurrentRow(n - 1); });
}

int DVGUITBrowseEnableMouseClick(WidgetHandle h, int on) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseEnableMouseClick(%ld, %d) %s\n", h, on, vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid) return 0;
  const int previous = grid->clicksEnabled() ? 1 : 0;
  if (on >= 0) grid->setClicksEnabled(on != 0);
  return previous;
}

bool DVGUITBrowseStabilize(WidgetHandle h) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseStabilize(%ld) %s\n", h, vgsProcStackText());
  DvGuiTBrowse* grid = grid_of(h);
  return grid && grid->stabilize();
}

// The trace shows a change of the answer, or every hundredth call, so that a waiting loop does not flood it.
bool DVGUITBrowseStable(WidgetHandle h) {
  static int calls = 0;
  static int previous = -1;
  DvGuiTBrowse* grid = grid_of(h);
  const bool answer = grid && grid->isStable();
  ++calls;
  if (static_cast<int>(answer) != previous || calls >= 100) {
    DV_TRACE(kTraceFlat, "-> DVGUITBrowseStable(%ld) %s %d* ->%d\n", h, vgsProcStackText(), calls, answer);
    previous = answer;
    calls = 0;
  }
  return answer;
}

int DVGUITBrowseColSepEof(WidgetHandle h, int flag) {
  DvGuiTBrowse* grid = grid_of(h);
  if (!grid) return 0;
  const int previous = grid->TB_bColSepEof;
  if (flag >= 0) grid->TB_bColSepEof = flag;
  return previous;
}

bool DVGUITBrowseSetDefFont(WidgetHandle h, QFont* font) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetDefFont(%ld,%p) %s\n", h, static_cast<void*>(font), vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) {
    if (!font) return;
    g.setFont(*font);
    g.update();
  });
}

int DVGUITBrowseRowCount(WidgetHandle h) {
  DvGuiTBrowse* grid = grid_of(h);
  return grid ? grid->visibleRows() : 0;
}

int DVGUITBrowseLeftVisible(WidgetHandle h) {
  const DvGuiTBrowse* grid = grid_of(h);
  return grid ? grid->leftVisibleCol() + 1 : 0;
}

int DVGUITBrowseRightVisible(WidgetHandle h) {
  const DvGuiTBrowse* grid = grid_of(h);
  return grid ? grid->rightVisibleCol() + 1 : 0;
}

bool DVGUITBrowseRefreshCurrentRow(WidgetHandle h) {
  DV_TRACE(kTraceFlatAll, "-> DVGUITBrowseRefreshCurrentRow(%ld) %s\n", h, vgsProcStackText());
  DvGuiTBrowse* grid = found_or_say(h, "DVGUITBrowseRefreshCurrentRow");
  if (grid) grid->refreshCurrentRow();
  return grid != nullptr;
}

void DVGUITBrowseRefreshDisplay(WidgetHandle h) {
  DV_TRACE(kTraceFlatAll, "-> DVGUITBrowseRefreshDisplay(%ld) %s\n", h, vgsProcStackText());
  if (DvGuiTBrowse* grid = found_or_say(h, "DVGUITBrowseRefreshDisplay")) grid->refreshDisplay();
}

void DVGUITBrowseSetScrollBars(WidgetHandle h, int horizontal, int vertical) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetScrollBars(%ld) %s\n", h, vgsProcStackText());
  DvGuiTBrowse* grid = found_or_say(h, "DVGUITBrowseSetScrollBars");
  if (!grid) return;
  if (horizontal >= 0) grid->setHorizontalScrollBarPolicy(policy_of(horizontal));
  if (vertical >= 0) grid->setVerticalScrollBarPolicy(policy_of(vertical));
}

void DVGUITBrowseHilite(WidgetHandle h) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseHilite(%ld) %s\n", h, vgsProcStackText());
  if (DvGuiTBrowse* grid = found_or_say(h, "DVGUITBrowseHilite")) grid->hilite();
}

int DVGUITBrowseNTop(WidgetHandle h, int y) {
  DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  if (!area_of(grid, h, &a)) return 0;
  if (y < 0) return a.y;
  const int bottom = a.y + a.height;
  const int height = std::max(bottom - y, grid->TB_nMinHeight);
  DVGUIMoveWidget(grid->TB_windowId, h, a.x, y);
  DVGUIResizeWidget(grid->TB_windowId, h, a.width, height);
  keep_resizable(grid);
  return y;
}

int DVGUITBrowseNLeft(WidgetHandle h, int x) {
  DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  if (!area_of(grid, h, &a)) return 0;
  if (x < 0) return a.x;
  const int right = a.x + a.width;
  const int width = std::max(right - x, grid->TB_nMinWidth);
  DVGUIMoveWidget(grid->TB_windowId, h, x, a.y);
  DVGUIResizeWidget(grid->TB_windowId, h, width, a.height);
  keep_resizable(grid);
  return x;
}

int DVGUITBrowseNBottom(WidgetHandle h, int y) {
  DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  if (!area_of(grid, h, &a)) return 0;
  if (y < 0) return a.y + a.height;
  const int height = std::max(y - a.y, grid->TB_nMinHeight);
  DVGUIResizeWidget(grid->TB_windowId, h, a.width, height);
  keep_resizable(grid);
  return a.y + height;
}

int DVGUITBrowseNRight(WidgetHandle h, int x) {
  DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  if (!area_of(grid, h, &a)) return 0;
  if (x < 0) return a.x + a.width;
  const int width = std::max(x - a.x, grid->TB_nMinWidth);
  DVGUIResizeWidget(grid->TB_windowId, h, width, a.height);
  keep_resizable(grid);
  return a.x + width;
}

int DVGUITBrowseRowHeight(WidgetHandle h, int height) {
  DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  if (!area_of(grid, h, &a)) return 0;
  if (height > 0) grid->setupRowHeight(height);
  return grid->getRowHeight();
}

int DVGUITBrowseAbsXpos(WidgetHandle h) {
  const DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  return area_of(grid, h, &a) ? grid->absXpos() : 0;
}

int DVGUITBrowseAbsYpos(WidgetHandle h) {
  const DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  return area_of(grid, h, &a) ? grid->absYpos() : 0;
}

int DVGUITBrowseColVisibleCoord(WidgetHandle h, int col) {
  const DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  return area_of(grid, h, &a) ? grid->colVisibleCoord(col) : 0;
}

int DVGUITBrowseColVisibleWidth(WidgetHandle h, int col) {
  const DvGuiTBrowse* grid = grid_of(h);
  CoordArea a{};
  if (!area_of(grid, h, &a)) return 0;
  return grid->colVisibleWidth(col < 0 ? grid->currentColumn() : col);
}

int DVGUITBrowseColumns(WidgetHandle h) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseColumns(%ld) %s\n", h, vgsProcStackText());
  const DvGuiTBrowse* grid = found_or_say(h, "DVGUITBrowseColumns");
  return grid ? grid->numCols() : 0;
}

// The palette's colours of the highlighted cell, and of every other cell; a null colour keeps the one in force.
bool DVGUITBrowseSetColorActive(WidgetHandle h, QColor* fg, QColor* bg) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetColorActive(%ld,%p,%p) %s\n", h, static_cast<void*>(fg),
           static_cast<void*>(bg), vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) {
    QPalette colours = g.palette();
    if (fg) colours.setColor(QPalette::HighlightedText, *fg);
    if (bg) colours.setColor(QPalette::Highlight, *bg);
    g.setPalette(colours);
  });
}

bool DVGUITBrowseSetColorDefault(WidgetHandle h, QColor* fg, QColor* bg) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetColorDefault(%ld,%p,%p) %s\n", h, static_cast<void*>(fg),
           static_cast<void*>(bg), vgsProcStackText());
  return on_grid(h, [&](DvGuiTBrowse& g) {
    QPalette colours = g.palette();
    if (fg) colours.setColor(QPalette::Text, *fg);
    if (bg) colours.setColor(QPalette::Base, *bg);
    g.setPalette(colours);
  });
}

bool DVGUITBrowseSetAutoHilite(WidgetHandle h, int on) {
  DV_TRACE(kTraceFlat, "-> DVGUITBrowseSetAutoHilite(%ld,%d) %s\n", h, on, vgsProcStackText());
  DvGuiTBrowse* grid = found_or_say(h, "DVGUITBrowseSetAutoHilite");
  if (!grid) return false;
  grid->TB_bAutoHilite = on != 0;
  grid->updateCell(grid->currentRow(), grid->currentColumn());
  return true;
}

void DVGUITBrowseTests() { qDebug("DVGUITBrowseTests() called"); }

DvGuiTBrowseCol* DVGUITBColumnConstruct(const char* header, int width, void* self, ColumnDataCallback callback) {
  auto* column =
      new (std::nothrow) DvGuiTBrowseCol(QString::fromLatin1(header ? header : ""), std::max(width, 0), self, callback);
  if (!column && kTraceFailures.on()) qDebug("** DVGUITBColumnConstruct() : Can't create DvGuiTBrowseCol object!");
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnConstruct(%s,%d,%p,%p) =>%p %s\n", header ? header : "", width, self,
           reinterpret_cast<void*>(callback), static_cast<void*>(column), vgsProcStackText());
  return column;
}

bool DVGUITBColumnDestruct(DvGuiTBrowseCol* column) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnDestruct(%p) %s\n", static_cast<void*>(column), vgsProcStackText());
  delete column;
  return column != nullptr;
}

int DVGUITBColumnWidth(DvGuiTBrowseCol* column, int width) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnWidth(%p,%d) %s\n", static_cast<void*>(column), width, vgsProcStackText());
  if (column_missing(column, "** DVGUITBColumnWidth(): the pointer to column is NULL!")) return 0;
  if (width >= 0) {
    column->TC_nWidth = width;
    if (column->TC_browse) column->TC_browse->TB_bColumnsChanged = true;
  }
  return column->TC_nWidth;
}

bool DVGUITBColumnSetBlock(DvGuiTBrowseCol* column, ColumnDataCallback callback) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnSetBlock(%p,%p) %s\n", static_cast<void*>(column),
           reinterpret_cast<void*>(callback), vgsProcStackText());
  if (column_missing(column, "** DVGUITBColumnSetBlock(): the pointer to column is NULL!")) return false;
  column->TC_dataCallback = callback;
  column->clearCaches();
  return true;
}

bool DVGUITBColumnSetAlignment(DvGuiTBrowseCol* column, int align) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnSetAlignment(%p,%d) %s\n", static_cast<void*>(column), align,
           vgsProcStackText());
  if (column_missing(column, "** DVGUITBColumnSetAlignment(): the pointer to column is NULL!")) return false;
  if (align >= 0 && align <= 3) column->TC_nAlign = align;
  return true;
}

int DVGUITBColumnVisibleWidth(DvGuiTBrowseCol* column) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnVisibleWidth(%p) %s\n", static_cast<void*>(column), vgsProcStackText());
  if (column_missing(column, "** DVGUITBColumnVisibleWidth(): the pointer to column is NULL!")) return 0;
  return column->TC_nVisibleWidth;
}

bool DVGUITBColumnSetHeader(DvGuiTBrowseCol* column, const char* header) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnSetHeader(%p,%s) %s\n", static_cast<void*>(column), header ? header : "",
           vgsProcStackText());
  if (column_missing(column, "** DVGUITBColumnSetHeader(): the pointer to column is NULL!")) return false;
  column->TC_header = QString::fromLatin1(header ? header : "");
  if (column->TC_browse) column->TC_browse->TB_bColumnsChanged = true;
  return true;
}

bool DVGUITBColumnSetSelf(DvGuiTBrowseCol* column, void* self) {
  DV_TRACE(kTraceFlat, "-> DVGUITBColumnSetSelf(%p,%p) %s\n", static_cast<void*>(column), self, vgsProcStackText());
  if (column_missing(column, "** DVGUITBColumnSetSelf(): the pointer to column is NULL!")) return false;
  column->TC_self = self;
  return true;
}

}  // namespace dv
