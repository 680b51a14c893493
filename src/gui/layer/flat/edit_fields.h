// The native editors of GET fields and memo fields, by widget handle. The GET system does the editing: the line edit
// only shows the field and knows its PICTURE mask, and the memo edit applies the INKEY codes it is given.
#pragma once

#include "gui/layer/flat/main_window.h"

class QFont;

namespace dv {

// A memo edit on the screen of the id, not yet shown; 0 when there is no such screen.
WidgetHandle DvGuiMemoEdit_Create(int window_id, int x, int y, int width, int height, QFont* font);
int DvGuiMemoEdit_Insert(WidgetHandle field, int key);                               // inserts, in overwrite mode too
int DvGuiMemoEdit_ProcessKey(WidgetHandle field, int key, int shift, int isInsert);  // 1 when the text changed
bool DvGuiMemoEdit_HasFocus(WidgetHandle field);
bool DvGuiMemoEdit_SetFocus(WidgetHandle field);
int DvGuiMemoEdit_Row(WidgetHandle field);  // 0-based; -1 for no field
int DvGuiMemoEdit_Col(WidgetHandle field);
bool DvGuiMemoEdit_Modified(WidgetHandle field, int flag);  // 0 clears, 1 sets, else reads
bool DvGuiMemoEdit_SetOverwrite(WidgetHandle field, int flag);
int DvGuiMemoEdit_Overwrite(WidgetHandle field,
                            int flag);  // 0 or 1 sets; the mode afterwards, 1 overwrite; -1 no field

}  // namespace dv
