// The terminal as something to paint on. With keyboard.h, this is all that the runtime knows of ncursesw.
#pragma once

#include "terminal/cells/cell_window.h"

namespace dv::display {

struct Capabilities {
  int rows = 0;
  int cols = 0;
  bool colour = false;
};

// Takes over the terminal that TERM names, or a plain one when TERM is unset or unknown. From here until close(), the
// terminal is given back however the process ends. Not even a plain terminal is known: no rows and no columns.
Capabilities open();
void close();

// Hands the terminal back for a while, to a child process or to plain output. The next paint() takes it again.
void suspend();
void resume();
// The same for the end of the program: the picture stays readable above the shell's prompt.
void leave_picture_behind();
// A stop of the process gave the terminal back behind the library's back: after one, the terminal is taken again and
// the picture painted afresh.
void retake_after_stop();

// Makes the terminal show the picture, sending only what differs.
void paint(const CellWindow& picture, CellPos cursor, bool cursor_visible);
// Something else has written to the terminal: the next paint() sends everything.
void invalidate();
// Paints the last picture afresh.
void repaint();

void ring_bell();

}  // namespace dv::display
