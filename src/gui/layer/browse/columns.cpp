// A grid's column: its header, width and alignment, and the caches of what its data callback answered, by data row.
#include "core/runtime.h"
#include "gui/layer/browse/grid.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr int kFirstCacheCost = 400;

void take_copy(std::unique_ptr<QColor>& kept, const QColor* given) {
  if (given) kept = std::make_unique<QColor>(*given);
}

}  // namespace

BlockedEvents::BlockedEvents() : saved_(_BlockProcessEvents) { _BlockProcessEvents = 1; }
BlockedEvents::~BlockedEvents() { _BlockProcessEvents = saved_; }

DvGuiTBrowseCol::DvGuiTBrowseCol(const QString& header, int width, void* self, ColumnDataCallback callback)
    : TC_textCache(kFirstCacheCost),
      TC_colorCache(kFirstCacheCost),
      TC_hiliteColorCache(kFirstCacheCost),
      TC_header(header),
      TC_nWidth(width),
      TC_self(self),
      TC_dataCallback(callback) {}

// A column still in a grid leaves it first, so that the grid never paints through a dangling column.
DvGuiTBrowseCol::~DvGuiTBrowseCol() {
  if (TC_browse) TC_browse->releaseCol(this);
  clearCaches();
}

bool DvGuiTBrowseCol::isCached(int row, bool highlighted) {
  const bool text = TC_textCache.object(row) != nullptr;
  return colours(highlighted).object(row) != nullptr && text;
}

void DvGuiTBrowseCol::fetch(int row, bool highlighted) {
  if (!TC_dataCallback) return;
  QCache<int, TC_ColorData>& cache = colours(highlighted);
  TC_curText = TC_textCache.object(row);
  TC_curColors = cache.object(row);
  const bool refetch = TC_browse && TC_browse->TB_bRefetchAll;
  if (TC_curText && TC_curColors && !refetch) return;
  int mode = highlighted ? kFetchHighlighted : kFetchOrdinary;
  if (TC_browse && (TC_browse->TB_bRefetchAll || TC_browse->TB_bRowColors)) mode = kFetchAll;
  QString* new_text = TC_curText ? nullptr : new QString;
  TC_ColorData* new_colours = TC_curColors ? nullptr : new TC_ColorData;
  if (new_text) TC_curText = new_text;
  if (new_colours) TC_curColors = new_colours;
  QColor *normal_fg = nullptr, *normal_bg = nullptr, *current_fg = nullptr, *current_bg = nullptr;
  QColor *row_fg = nullptr, *row_bg = nullptr;
  QFont* font = nullptr;
  const char* text = nullptr;
  {
    const BlockedEvents blocked;
    text = TC_dataCallback(TC_self, mode, &normal_fg, &normal_bg, &font, &current_fg, &current_bg, &row_fg, &row_bg);
  }
  if ((row_fg || row_bg) && TC_browse) TC_browse->TB_bRowColors = true;
  TC_ColorData& c = *TC_curColors;
  take_copy(c.normalFg, normal_fg);
  take_copy(c.normalBg, normal_bg);
  take_copy(c.currentFg, current_fg);
  take_copy(c.currentBg, current_bg);
  take_copy(c.rowFg, row_fg);
  take_copy(c.rowBg, row_bg);
  if (font) c.font = std::make_unique<QFont>(*font);
  if (text) *TC_curText = DvGuiFont2String(text, font);
  if (new_text) TC_textCache.insert(row, new_text, 1);
  if (new_colours) cache.insert(row, new_colours, 1);
  // An insertion into a full cache may evict another row, never the one just made current.
  TC_curText = TC_textCache.object(row);
  TC_curColors = cache.object(row);
}

void DvGuiTBrowseCol::setCacheCost(int n) {
  TC_textCache.setMaxCost(n);
  TC_colorCache.setMaxCost(n);
  TC_hiliteColorCache.setMaxCost(n);
}

void DvGuiTBrowseCol::clearCaches() {
  TC_curText = nullptr;
  TC_curColors = nullptr;
  TC_textCache.clear();
  TC_colorCache.clear();
  TC_hiliteColorCache.clear();
}

void DvGuiTBrowseCol::removeRow(int row) {
  if (TC_textCache.object(row) == TC_curText) TC_curText = nullptr;
  if (TC_colorCache.object(row) == TC_curColors || TC_hiliteColorCache.object(row) == TC_curColors) {
    TC_curColors = nullptr;
  }
  TC_textCache.remove(row);
  TC_colorCache.remove(row);
  TC_hiliteColorCache.remove(row);
}

}  // namespace dv
