// What the files of the class `_tWindows` share.
#pragma once

#include "core/runtime.h"
#include "terminal/screen/screen.h"
#include "terminal/windows/window_list.h"

namespace dv {

// Keeps the outgoing window's colours, makes the other current, shows it and takes its colours.
void select_window(int id);

// Makes the window that an argument names current until the end of the scope. Only a number above 0 names one.
class [[nodiscard]] SwitchedWindow : Pinned {
 public:
  explicit SwitchedWindow(Value id);
  ~SwitchedWindow();

  TerminalWindow* get() const { return DvTui_winInit().current; }

 private:
  ScreenUpdate update_;
  int before_ = kNoWindow;
};

void add_geometry_methods(Class& c);
void add_frame_methods(Class& c);
void add_screen_file_methods(Class& c);

}  // namespace dv
