// The flat functions of the browse grid and its columns. A grid is named by its widget handle, a column by its
// pointer; rows and columns are 1-based unless a function says otherwise.
#pragma once

#include "gui/layer/flat/main_window.h"

class QColor;
class QFont;

namespace dv {

class DvGuiTBrowseCol;

// The grid's calls into its xBase browse, whose object comes first.
using SkipCallback = int (*)(void* self, int n);
using GridCallback = int (*)(void* self);
using HitCallback = void (*)(void* self);
// A column's call for the cell under the data cursor: stores pointers to colours and a font it keeps owning (text and
// background of an ordinary cell, the font, of the current cell, of the rest of the current row) and answers the
// cell's bytes, or null.
using ColumnDataCallback = char* (*)(void* self, int mode, QColor** normalFg, QColor** normalBg, QFont** font,
                                     QColor** currentFg, QColor** currentBg, QColor** rowFg, QColor** rowBg);

// What a column data callback is asked for.
enum ColumnFetchMode : int { kFetchOrdinary = 0, kFetchHighlighted = 1, kFetchAll = 3 };

// The answers of the hit test.
enum GridHit : int {
  kGridHitOutside = 0,
  kGridHitTopLeft = -1,
  kGridHitTopEdge = -2,
  kGridHitTopRight = -3,
  kGridHitRightEdge = -4,
  kGridHitBottomRight = -5,
  kGridHitBottomEdge = -6,
  kGridHitBottomLeft = -7,
  kGridHitLeftEdge = -8,
  kGridHitCell = -5121,
  kGridHitHeader = -5122,
  kGridHitHeaderLine = -5124,
  kGridHitVerticalBar = -5131,
  kGridHitHorizontalBar = -5132,
};

WidgetHandle DVGUITBrowseConstruct(int window_id, int x, int y, int width, int height, int enabled, int fixed_size,
                                   QFont* font, const char* tool_tip, void* self, GridCallback go_top,
                                   GridCallback go_bottom, SkipCallback skip, GridCallback changed, HitCallback hit_top,
                                   HitCallback hit_bottom);
bool DVGUITbrowseDestruct(WidgetHandle h);
bool DVGUITBrowseSetColAdjust(WidgetHandle h, int margin);
int DVGUITBrowseCacheSetMaxSize(WidgetHandle h, int n);
bool DVGUITBrowseSetTooltip(WidgetHandle h, const char* text);
bool DVGUITBrowseSetSelf(WidgetHandle h, void* self);
bool DVGUITBrowseHideShow(WidgetHandle h, int show);
int DVGUITBrowseHitTest(WidgetHandle h, int y, int x);
bool DVGUITBrowseMouseOn(WidgetHandle h, int on);
bool DVGUITBrowseShowGrid(WidgetHandle h, int on);
bool DVGUITBrowseUp(WidgetHandle h);
bool DVGUITBrowseDown(WidgetHandle h);
bool DVGUITBrowsePageUp(WidgetHandle h);
bool DVGUITBrowsePageDown(WidgetHandle h);
bool DVGUITBrowseLeft(WidgetHandle h);
bool DVGUITBrowseRight(WidgetHandle h);
bool DVGUITBrowsePanHome(WidgetHandle h);
bool DVGUITBrowsePanEnd(WidgetHandle h);
bool DVGUITBrowseGoTop(WidgetHandle h);
bool DVGUITBrowseGoBottom(WidgetHandle h);
bool DVGUITBrowseAddColumn(WidgetHandle h, DvGuiTBrowseCol* column);
bool DVGUITBrowseInsertColumn(WidgetHandle h, int pos, DvGuiTBrowseCol* column);
bool DVGUITBrowseSetColumn(WidgetHandle h, int pos, DvGuiTBrowseCol* column, const char* header);
bool DVGUITBrowseRemoveColumn(WidgetHandle h, int pos);
int DVGUITBrowseCurrentColumn(WidgetHandle h);
int DVGUITBrowseCurrentRow(WidgetHandle h);
bool DVGUITBrowseSetCurrentColumn(WidgetHandle h, int n);
bool DVGUITBrowseSetCurrentRow(WidgetHandle h, int n);
int DVGUITBrowseEnableMouseClick(WidgetHandle h, int on);
bool DVGUITBrowseStabilize(WidgetHandle h);
bool DVGUITBrowseStable(WidgetHandle h);
int DVGUITBrowseColSepEof(WidgetHandle h, int flag);
bool DVGUITBrowseSetDefFont(WidgetHandle h, QFont* font);
int DVGUITBrowseRowCount(WidgetHandle h);
int DVGUITBrowseLeftVisible(WidgetHandle h);
int DVGUITBrowseRightVisible(WidgetHandle h);
bool DVGUITBrowseRefreshCurrentRow(WidgetHandle h);
void DVGUITBrowseRefreshDisplay(WidgetHandle h);
void DVGUITBrowseSetScrollBars(WidgetHandle h, int horizontal, int vertical);
void DVGUITBrowseHilite(WidgetHandle h);
int DVGUITBrowseNTop(WidgetHandle h, int y);
int DVGUITBrowseNLeft(WidgetHandle h, int x);
int DVGUITBrowseNBottom(WidgetHandle h, int y);
int DVGUITBrowseNRight(WidgetHandle h, int x);
int DVGUITBrowseRowHeight(WidgetHandle h, int height);
int DVGUITBrowseAbsXpos(WidgetHandle h);
int DVGUITBrowseAbsYpos(WidgetHandle h);
int DVGUITBrowseColVisibleCoord(WidgetHandle h, int col);
int DVGUITBrowseColVisibleWidth(WidgetHandle h, int col);
int DVGUITBrowseColumns(WidgetHandle h);
bool DVGUITBrowseSetColorActive(WidgetHandle h, QColor* fg, QColor* bg);
bool DVGUITBrowseSetColorDefault(WidgetHandle h, QColor* fg, QColor* bg);
bool DVGUITBrowseSetAutoHilite(WidgetHandle h, int on);
void DVGUITBrowseTests();

DvGuiTBrowseCol* DVGUITBColumnConstruct(const char* header, int width, void* self, ColumnDataCallback callback);
bool DVGUITBColumnDestruct(DvGuiTBrowseCol* column);
int DVGUITBColumnWidth(DvGuiTBrowseCol* column, int width);
bool DVGUITBColumnSetBlock(DvGuiTBrowseCol* column, ColumnDataCallback callback);
bool DVGUITBColumnSetAlignment(DvGuiTBrowseCol* column, int align);
int DVGUITBColumnVisibleWidth(DvGuiTBrowseCol* column);
bool DVGUITBColumnSetHeader(DvGuiTBrowseCol* column, const char* header);
bool DVGUITBColumnSetSelf(DvGuiTBrowseCol* column, void* self);

// What the grid asks of the GUI browse class: the cursor of the standard i/o follows the current cell; the scroll
// bar's arrows move by a line or a page as the buttons pressed say; a mouse release after an arrow moves once more.
int _bb_gTbrowse_RefreshColRow4Stdio(int x, int y, int force);
int PageUpClickCallback(void* self, int buttons);
int PageDownClickCallback(void* self, int buttons);
int _bb_gtbrowse_SendUp(void* self);
int _bb_gtbrowse_SendDown(void* self);

}  // namespace dv
