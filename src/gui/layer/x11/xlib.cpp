#include "gui/layer/x11/xlib.h"

#include <X11/Xlib.h>

namespace dv::x11 {

bool display_opens(const std::string& name) {
  Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace dv::x11
