// The toolkit's application object and the event pump that the runtime's key waits and statements drive. The toolkit
// never runs a loop of its own: it delivers events, timers and paints only inside these calls.
#pragma once

#include <string>

class QFont;

namespace dv {

// Set by the widget classes while they call into xBase code: no pump delivers anything then.
inline int _BlockProcessEvents = 0;

// Why the toolkit cannot start here (no display, say), or empty when it can.
std::string DVGUIapplicDisplayProblem();

// Makes the one application object from the command line, whose toolkit options it takes away: 1 when made, 0 when
// GUI mode is already running, another mode is or the toolkit cannot start.
int DVGUIapplicCreate(int argc, char** argv);

// From now on the pump returns at once; dialogs still run.
void DVGUIapplicExit(int exit_code);
bool DVGUIapplicExiting();

void DVGUIapplicBeep();
int DVGUIapplicDesktopHeight();
int DVGUIapplicDesktopWidth();

// Delivers pending events for at most `ms` milliseconds (0: 3000); below 0, waits for one event and delivers it.
void DVGUIapplicProcessEvents(int ms);
// Waits for one event and delivers it, unless blocked or called from inside itself.
void DVGUIapplicProcessOneEvent();
// The pump of a menu run from the keyboard; refuses to nest.
void DVGUIProcessEvents();

// A custom event of that type (1000 or more) for a later pump call.
void DVGUIapplicPostUserEvent(int event_type);
// A press and a release for each byte of the text, for a later pump call. Answers how many bytes were posted.
unsigned DVGUIapplicPostKbdEvent(const char* text);

// The standard button codes of the message dialogs.
enum StandardButton : int { kOk = 1, kCancel, kYes, kNo, kAbort, kRetry, kIgnore };
enum MessageIcon : int { kNoIcon = 0, kInformation, kWarning, kCritical, kQuestionPicture = 8, kPictureFile = 9 };

// A modal message dialog (parent: window id > 0 that screen, 0 the main window, < 0 none). A negative button code is
// a button with the text given for it; a null font is the application's. The answer is the 1-based button chosen, or 0
// when the dialog was closed or timed out.
int DVGUImessageBox(int type, int window_id, const char* text, const char* caption, int button1, int button2,
                    int button3, const char* text1, const char* text2, const char* text3, QFont* font,
                    int default_button, int modal, int timeout_ms, const char* picture_file);

}  // namespace dv
