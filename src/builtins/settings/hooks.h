// What SET() and DV_SET() need of the i/o layers, which install these before main. One that is null is skipped.
#pragma once

#include <string>

namespace dv {

// One of the terminal's two character maps.
struct TerminalMapReport {
  std::string name;
  std::string qualifier;
  int redefined = 0;
};

struct SettingHooks {
  // The terminal.
  TerminalMapReport (*output_map)() = nullptr;
  TerminalMapReport (*keyboard_map)() = nullptr;
  std::string (*get_speckeys)() = nullptr;
  void (*set_speckeys)(const std::string& file) = nullptr;

  // The GUI layer.
  void (*load_gui_keys)(const std::string& path) = nullptr;
};

inline constinit SettingHooks setting_hooks;

}  // namespace dv
