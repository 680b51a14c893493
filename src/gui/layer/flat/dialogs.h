// The message list box, as plain functions: made, filled, run and deleted in that order.
#pragma once

class QFont;

namespace dv {

class DvGuiMsgListBox;

// By its kind of icon (1 information, 2 warning, 3 critical, other none), a text, a caption and three buttons: a code
// above 0 is a standard button (1 Ok ... 7 Ignore), below 0 the name given for it, 0 none. A null font is the
// application's.
DvGuiMsgListBox* DvGuiMsgListBox_Create(int icon_kind, const char* text, const char* caption, int code1, int code2,
                                        int code3, const char* name1, const char* name2, const char* name3, QFont* font,
                                        int default_button);
void DvGuiMsgListBox_AddItem(DvGuiMsgListBox* box, const char* line);
// One more button after the three of its making, for a dialog that offers more choices.
void DvGuiMsgListBox_AddButton(DvGuiMsgListBox* box, const char* text, int number);
// The number (1 to 3) of the button clicked; 0 when the dialog was closed otherwise.
int DvGuiMsgListBox_Exec(DvGuiMsgListBox* box);
void DvGuiMsgListBox_Delete(DvGuiMsgListBox* box);

}  // namespace dv
