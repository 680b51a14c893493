// The list boxes and drop-down lists of the GUI list box control, by widget handle. Item positions are 1-based; a
// position outside 1 to the number of items changes nothing and gives the neutral answer.
#pragma once

#include "gui/layer/flat/main_window.h"

class QFont;

namespace dv {

// Both are given the control object first; what they answer is ignored.
using ListFocusCallback = int (*)(DVvar* control, int gained);
using ListSelectCallback = int (*)(DVvar* control, int item);

// The answers of DvGuiListBox_HitTest and DvGuiComboBox_HitTest.
enum ListHit : int {
  kHitOutside = 0,
  kHitList = 1,
  kHitListFrame = -1000,
  kHitTopLeft = -1,
  kHitTop = -2,
  kHitTopRight = -3,
  kHitRight = -4,
  kHitBottomRight = -5,
  kHitBottom = -6,
  kHitBottomLeft = -7,
  kHitLeft = -8,
  kHitInside = -5121,
};

WidgetHandle DvGuiListBox_Create(int window_id, int x, int y, int width, int height, int, QFont* font, const char* tip,
                                 int multi, int clear_under);
WidgetHandle DvGuiComboBox_Create(int window_id, int x, int y, int width, int height, int, QFont* font,
                                  const char* tip);

// Inserting at a position that is not an item's appends; the answers are true when the item exists afterwards.
bool DvGuiListBox_InsertItem(WidgetHandle box, int pos, const char* text, int selectable, int bitmap);
void DvGuiListBox_RemoveItem(WidgetHandle box, int pos);
bool DvGuiListBox_SetItem(WidgetHandle box, int pos, const char* text, int selectable, int bitmap);
// The bytes of the item's text, valid until the item changes; null for no item.
const char* DvGuiListBox_ItemText(WidgetHandle box, int pos);
int DvGuiListBox_Count(WidgetHandle box);
void DvGuiListBox_SelectItem(WidgetHandle box, int pos, int flag);
bool DvGuiListBox_IsSelected(WidgetHandle box, int pos);
void DvGuiListBox_ClearSelection(WidgetHandle box);
int DvGuiListBox_CurrentItem(WidgetHandle box);
void DvGuiListBox_SetCurrentItem(WidgetHandle box, int pos);
int DvGuiListBox_TopItem(WidgetHandle box);
void DvGuiListBox_SetTopItem(WidgetHandle box, int pos);
int DvGuiListBox_BottomItem(WidgetHandle box);
void DvGuiListBox_SetBottomItem(WidgetHandle box, int pos);
void DvGuiListBox_Repaint(WidgetHandle widget);
WidgetHandle DvGuiListBox_SetCallbacks(WidgetHandle box, DVvar* control, ListFocusCallback focus,
                                       ListSelectCallback select);
// Slots 1 to 8; a red below 0 empties the slot.
void DvGuiListBox_SetColor(WidgetHandle box, int slot, int red, int green, int blue);
int DvGuiListBox_ItemsVisible(WidgetHandle box);
int DvGuiListBox_HitTest(WidgetHandle box, int x, int y);

bool DvGuiComboBox_SetListBox(WidgetHandle combo, WidgetHandle list);
bool DvGuiComboBox_SetCurItem(WidgetHandle combo, int cur);
int DvGuiComboBox_CurItem(WidgetHandle combo);
bool DvGuiComboBox_IsOpen(WidgetHandle combo);
// 1 pops the list up, 0 closes it by a click on its current item.
bool DvGuiComboBox_OpenListBox(WidgetHandle combo, int flag);
void DvGuiComboBox_SetCallbacks(WidgetHandle combo, DVvar* control, ListFocusCallback focus, ListSelectCallback select);
int DvGuiComboBox_HitTest(WidgetHandle combo, int x, int y);
// Deletes the combo box and the drop-down list it took, once, when the pump next runs.
bool DvGuiComboBox_Delete(WidgetHandle combo);

}  // namespace dv
