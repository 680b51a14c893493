// One-line messages. They go to the status bar while that is enabled; else, in terminal mode, to the row of SET
// MESSAGE.
#pragma once

#include "core/author/value.h"

namespace dv {

// `_oStatusBa` while it is enabled; else NIL.
Value enabled_status_bar();

// STATUSMESSAGE: shows a text, or with NIL or "" takes it away. The cursor stays where it is.
Value status_message(Value message, Value color = {}, Value gui_color = {}, Value font = {});

// STATBARMSG: the text that the bar's message item had, or NIL without one. Null, NIL and an empty C text only ask.
Value vgsStatBarMsg(const char* text);
Value vgsStatBarMsgValue(DVvar* message);

}  // namespace dv
