// The one way to include ncursesw, for display.cpp and keyboard.cpp alone.
#pragma once

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdint>
#include <string>

namespace dv {

// A string of the terminal's description, less its padding marks; empty when it has none of that name.
inline std::string terminal_capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  const std::string text = value;
  return text.substr(0, text.find("$<"));
}

}  // namespace dv
