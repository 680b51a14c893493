// A key of its own for a character that the server's keyboard map lacks. Left to itself, xdotool maps such a
// character to a spare key for the moment of one stroke and then takes the mapping back; a program that reads the
// stroke after that finds the key mapped to nothing. The mapping made here stays for the server's life.
#include <X11/Xlib.h>

#include <string>

// Declared in display_session.h, whose toolkit headers do not go with Xlib's.
namespace dv::test {

bool map_spare_key(const std::string& display_name, const std::string& keysym_name);

bool map_spare_key(const std::string& display_name, const std::string& keysym_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (!display) return false;
  KeySym wanted = XStringToKeysym(keysym_name.c_str());
  bool mapped = wanted != NoSymbol && XKeysymToKeycode(display, wanted) != 0;
  int first = 0, last = 0, per_key = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
  for (int code = last; map && !mapped && wanted != NoSymbol && code >= first; --code) {
    bool empty = true;
    for (int i = 0; i < per_key; ++i) empty = empty && map[(code - first) * per_key + i] == NoSymbol;
    if (!empty) continue;
    XChangeKeyboardMapping(display, code, 1, &wanted, 1);
    XSync(display, False);
    mapped = XKeysymToKeycode(display, wanted) != 0;
  }
  if (map) XFree(map);
  XCloseDisplay(display);
  return mapped;
}

}  // namespace dv::test
