// What the layer asks of the GUI classes. They define these; the layer reaches them by name.
#pragma once

class QFont;

namespace dv {

struct DVvar;

// The toolkit fonts of the application object's font and window font; null without an object or a font.
QFont* _bb_gappwindow_appQFont();
QFont* _bb_gappwindow_winQFont();

// Ends the program as QUIT does.
[[noreturn]] void _bb_gappwindow_closequit();

// Each tick of the status-bar clock, with the time as text, for the clock item.
void _bb_gstatbar_ClockCallback(DVvar* item, const char* text);

// Key releases that the screens are still to swallow: a message box closed by a key leaves its release behind.
inline int vgsRemoveKeyRelease = 0;

}  // namespace dv
