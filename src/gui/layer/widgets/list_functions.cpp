// The flat functions of the list boxes and drop-down lists.
#include <QStyleFactory>

#include "core/runtime.h"
#include "gui/layer/flat/list_box.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/list_box.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFont = mask1(0x20);
constexpr TraceBits kTraceHits = mask1(0xC020);
constexpr TraceBits kTraceCombo = mask3(0x40000);

DvGuiListBox* list_of(WidgetHandle handle) { return qobject_cast<DvGuiListBox*>(widget_of(handle)); }
DvGuiComboBox* combo_of(WidgetHandle handle) { return qobject_cast<DvGuiComboBox*>(widget_of(handle)); }

void trace_font(const char* name, QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  trace(
      "-> %s() widget=%p font:family=%s font:pixel=%d font:ascent=%d font:lineSpacing=%d font:height=%d "
      "font:leading=%d %s\n",
      name, static_cast<void*>(widget), widget->font().family().toLatin1().constData(), widget->font().pixelSize(),
      metrics.ascent(), metrics.lineSpacing(), metrics.height(), metrics.leading(), vgsCallstack());
}

// Makes the widget on the screen of the id and registers it there; on failure null, after a message that names the
// call.
template <typename Widget>
Widget* make_on_screen(const char* name, const char* apostrophe, int window_id, QRect area, const char* tip,
                       bool clear_under) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, name);
  if (!screen) {
    qDebug("** %s(): Can%st found screen with winID=%d!", name, apostrophe, window_id);
    return nullptr;
  }
  auto* made = new Widget(screen->canvas());
  QWidget* registered = screen->addCreatedWidget(made, area.left(), area.top(), area.right(), area.bottom(), nullptr,
                                                 true, nullptr, tip, false, clear_under);
  if (!registered) {
    qDebug("** %s(): Can%st create %s object!", name, apostrophe, made->metaObject()->className());
    delete made;
    return nullptr;
  }
  return made;
}

QRect area_of(int x, int y, int width, int height) { return {x, y, width, height}; }

}  // namespace

WidgetHandle DvGuiListBox_Create(int window_id, int x, int y, int width, int height, int, QFont* font, const char* tip,
                                 int multi, int clear_under) {
  auto* box = make_on_screen<DvGuiListBox>("DvGuiListBox_Create", "'", window_id, area_of(x, y, width, height), tip,
                                           clear_under != 0);
  if (!box) return 0;
  if (font) {
    box->setTextFont(*font);
    if (kTraceFont.on()) trace_font("DvGuiListBox_Create", box);
  }
  box->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  return widget_handle(box);
}

WidgetHandle DvGuiComboBox_Create(int window_id, int x, int y, int width, int height, int, QFont* font,
                                  const char* tip) {
  auto* combo =
      make_on_screen<DvGuiComboBox>("DvGuiComboBox_Create", "`", window_id, area_of(x, y, width, height), tip, true);
  if (!combo) return 0;
  if (font) {
    combo->setFont(*font);
    if (kTraceFont.on()) trace_font("DvGuiComboBox_Create", combo);
  }
  if (QStyle* own = QStyleFactory::create("Windows")) {
    own->setParent(combo);
    combo->setStyle(own);
  }
  return widget_handle(combo);
}

bool DvGuiListBox_InsertItem(WidgetHandle handle, int pos, const char* text, int selectable, int bitmap) {
  DvGuiListBox* box = list_of(handle);
  return box && box->insertAt(pos, text, selectable != 0, bitmap != 0);
}

void DvGuiListBox_RemoveItem(WidgetHandle handle, int pos) {
  DvGuiListBox* box = list_of(handle);
  if (box && pos >= 1 && pos <= box->count()) delete box->takeItem(pos - 1);
}

bool DvGuiListBox_SetItem(WidgetHandle handle, int pos, const char* text, int selectable, int bitmap) {
  DvGuiListBox* box = list_of(handle);
  DvGuiLbItem* item = box ? box->itemAt(pos) : nullptr;
  if (!item) return false;
  const QString shown = DvGuiFont2String(text, box->textFont());
  if (item->text() == shown && item->isBitmap() == (bitmap != 0) && item->isSelectable() == (selectable != 0)) {
    return true;
  }
  const bool selected = item->isSelected();
  const QSignalBlocker quiet(box);
  const bool was_current = box->currentRow() == pos - 1;
  delete box->takeItem(pos - 1);
  DvGuiLbItem* made = box->insertAt(pos, text, selectable != 0, bitmap != 0);
  if (was_current) box->setCurrentRow(pos - 1, QItemSelectionModel::NoUpdate);
  made->setSelected(selected);
  return true;
}

const char* DvGuiListBox_ItemText(WidgetHandle handle, int pos) {
  DvGuiListBox* box = list_of(handle);
  DvGuiLbItem* item = box ? box->itemAt(pos) : nullptr;
  return item ? item->bytes() : nullptr;
}

int DvGuiListBox_Count(WidgetHandle handle) {
  const DvGuiListBox* box = list_of(handle);
  return box ? box->count() : 0;
}

void DvGuiListBox_SelectItem(WidgetHandle handle, int pos, int flag) {
  DvGuiListBox* box = list_of(handle);
  DvGuiLbItem* item = box ? box->itemAt(pos) : nullptr;
  if (item && item->isSelectable()) item->setSelected(flag != 0);
}

bool DvGuiListBox_IsSelected(WidgetHandle handle, int pos) {
  DvGuiListBox* box = list_of(handle);
  if (!box || pos < 1 || pos > box->count()) return false;
  if (box->selectionMode() == QAbstractItemView::SingleSelection) return box->currentRow() == pos - 1;
  return box->item(pos - 1)->isSelected();
}

void DvGuiListBox_ClearSelection(WidgetHandle handle) {
  if (DvGuiListBox* box = list_of(handle)) box->clearSelection();
}

int DvGuiListBox_CurrentItem(WidgetHandle handle) {
  const DvGuiListBox* box = list_of(handle);
  return box ? box->currentRow() + 1 : 0;
}

void DvGuiListBox_SetCurrentItem(WidgetHandle handle, int pos) {
  DvGuiListBox* box = list_of(handle);
  if (box && pos >= 1 && pos <= box->count() && pos - 1 != box->currentRow()) box->highlightRow(pos - 1);
}

int DvGuiListBox_TopItem(WidgetHandle handle) {
  const DvGuiListBox* box = list_of(handle);
  return box ? box->topRow() + 1 : 0;
}

void DvGuiListBox_SetTopItem(WidgetHandle handle, int pos) {
  DvGuiListBox* box = list_of(handle);
  if (!box || pos < 1 || pos > box->count() || pos - 1 == box->topRow()) return;
  box->scrollToItem(box->item(pos - 1), QAbstractItemView::PositionAtTop);
}

int DvGuiListBox_BottomItem(WidgetHandle handle) {
  const DvGuiListBox* box = list_of(handle);
  return box ? box->topRow() + box->visibleRows() + 1 : 0;
}

void DvGuiListBox_SetBottomItem(WidgetHandle handle, int pos) {
  DvGuiListBox* box = list_of(handle);
  if (!box || pos < 1 || pos > box->count() || pos == DvGuiListBox_BottomItem(handle)) return;
  box->scrollToItem(box->item(pos - 1), QAbstractItemView::PositionAtBottom);
}

void DvGuiListBox_Repaint(WidgetHandle handle) {
  if (QWidget* widget = widget_of(handle)) widget->repaint();
}

WidgetHandle DvGuiListBox_SetCallbacks(WidgetHandle handle, DVvar* control, ListFocusCallback focus,
                                       ListSelectCallback select) {
  DvGuiListBox* box = list_of(handle);
  if (box) box->setCallbacks(control, focus, select);
  return box ? handle : 0;
}

void DvGuiListBox_SetColor(WidgetHandle handle, int slot, int red, int green, int blue) {
  DvGuiListBox* box = list_of(handle);
  if (!box || slot < 1 || slot > DvGuiListBox::kColourSlots) return;
  box->setColour(slot, red >= 0 ? std::optional<QColor>(QColor(red, green, blue)) : std::nullopt);
}

int DvGuiListBox_ItemsVisible(WidgetHandle handle) {
  const DvGuiListBox* box = list_of(handle);
  return box ? box->visibleRows() : -1;
}

// x and y are contents pixels of the box's screen. Both areas start at the box's corner and take in their far edges:
// the list is as wide and high as what it shows, the widget adds its scroll bars.
int DvGuiListBox_HitTest(WidgetHandle handle, int x, int y) {
  const DvGuiListBox* box = list_of(handle);
  const DvGuiScreen* screen = box ? box->screen() : nullptr;
  if (!screen) return kHitOutside;
  const QPoint at = box->mapTo(screen->canvas(), QPoint(0, 0));
  const QSize edge(1, 1);
  const QRect list(at, box->viewport()->size() + edge);
  const QRect widget(at, box->size() + edge);
  const QPoint point(x, y);
  const int hit = list.contains(point) ? kHitList : widget.contains(point) ? kHitListFrame : kHitOutside;
  DV_TRACE(kTraceHits, "DvGuiListBox_HitTest(,x=%d,y=%d) xx=%d yy=%d ww=%d hh=%d ret=%d %s\n", x, y, at.x(), at.y(),
           box->width(), box->height(), hit, vgsCallstack());
  return hit;
}

bool DvGuiComboBox_SetListBox(WidgetHandle combo_handle, WidgetHandle list_handle) {
  DvGuiComboBox* combo = combo_of(combo_handle);
  DvGuiListBox* list = list_of(list_handle);
  if (!combo || !list) return false;
  if (DvGuiScreen* screen = list->screen()) screen->releaseWidget(list);
  return combo->setListBox(list);
}

bool DvGuiComboBox_SetCurItem(WidgetHandle handle, int cur) {
  DvGuiComboBox* combo = combo_of(handle);
  DV_TRACE(kTraceCombo, "%s %s/%d DvGuiComboBox_SetCurItem(obj=%p iCur=%d)\n", vgs_timestr(), __FILE__, __LINE__,
           static_cast<void*>(combo), cur);
  if (!combo || cur < 1 || cur > combo->count()) return false;
  combo->setCurrentIndex(cur - 1);
  return true;
}

int DvGuiComboBox_CurItem(WidgetHandle handle) {
  const DvGuiComboBox* combo = combo_of(handle);
  return combo ? combo->currentIndex() + 1 : 0;
}

bool DvGuiComboBox_IsOpen(WidgetHandle handle) {
  const DvGuiComboBox* combo = combo_of(handle);
  return combo && combo->isOpen();
}

bool DvGuiComboBox_OpenListBox(WidgetHandle handle, int flag) {
  DvGuiComboBox* combo = combo_of(handle);
  if (!combo || (flag != 0 && flag != 1)) return false;
  if (flag == 0) {
    combo->closeByClick();
    return true;
  }
  combo->showPopup();
  if (const QWidget* list = combo->listBox()) {
    DV_TRACE(kTraceCombo, "%s %s/%d openListBox() y=%d x=%d width=%d height=%d\n", vgs_timestr(), __FILE__, __LINE__,
             list->y(), list->x(), list->width(), list->height());
  }
  return true;
}

void DvGuiComboBox_SetCallbacks(WidgetHandle handle, DVvar* control, ListFocusCallback focus,
                                ListSelectCallback select) {
  if (DvGuiComboBox* combo = combo_of(handle)) combo->setCallbacks(control, focus, select);
}

// x and y are pixels of the screen window; corners before borders.
int DvGuiComboBox_HitTest(WidgetHandle handle, int x, int y) {
  const DvGuiComboBox* combo = combo_of(handle);
  const DvGuiScreen* screen = combo ? combo->screen() : nullptr;
  if (!screen) return kHitOutside;
  const QPoint local = combo->mapFromGlobal(screen->mapToGlobal(QPoint(x, y)));
  DV_TRACE(kTraceCombo, "%s %s/%d DvGuiComboBox_HitTest(obj=%p ... x=%d y=%d)\n", vgs_timestr(), __FILE__, __LINE__,
           static_cast<const void*>(combo), x, y);
  const int lx = local.x(), ly = local.y(), w = combo->width(), h = combo->height();
  if (lx < 0 || ly < 0 || lx > w || ly > h) return kHitOutside;
  const bool left = lx == 0, right = lx == w, top = ly == 0, bottom = ly == h;
  if (top && left) return kHitTopLeft;
  if (top && right) return kHitTopRight;
  if (bottom && right) return kHitBottomRight;
  if (bottom && left) return kHitBottomLeft;
  if (top) return kHitTop;
  if (right) return kHitRight;
  if (bottom) return kHitBottom;
  if (left) return kHitLeft;
  return kHitInside;
}

// The list went into the combo box's keeping: deleting the combo box deletes it, and its handle then finds nothing.
bool DvGuiComboBox_Delete(WidgetHandle handle) {
  DvGuiComboBox* combo = combo_of(handle);
  if (!combo) return false;
  if (DvGuiListBox* list = combo->listBox()) forget_handle(widget_handle(list));
  return DVGUIDeleteWidget(handle);
}

}  // namespace dv
