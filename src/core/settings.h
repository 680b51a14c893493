// The process-wide settings as plain data, with their start values. Every layer reads them directly. Change one
// directly only where the change has no side effect; otherwise go through the built-ins SET() and DV_SET().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

namespace dv {

// The first argument of SET(). A setting is kept under the same name in `flags` or `settings`, unless noted.
enum class Set {
  exact = 1,
  fixed = 2,
  decimals = 3,
  date_format = 4,
  epoch = 5,
  path = 6,
  default_directory = 7,
  exclusive = 8,
  softseek = 9,
  unique = 10,
  deleted = 11,
  cancel = 12,
  debug = 13,  // vgsRuntimeStatus.debugger
  typeahead = 14,
  color = 15,   // SETCOLOR()
  cursor = 16,  // the standard i/o object
  console = 17,
  alternate = 18,
  altfile = 19,  // vgs_flagto
  device = 20,   // vgs_flagto
  extra = 21,
  extrafile = 22,  // vgs_flagto
  print = 23,
  printfile = 24,  // vgs_flagto
  margin = 25,
  bell = 26,
  confirm = 27,
  escape = 28,
  insert = 29,
  exit = 30,
  intensity = 31,
  scoreboard = 32,
  delimiters = 33,
  delimchars = 34,
  wrap = 35,
  message_row = 36,
  message_center = 37,
  scrollbreak = 38,  // always on
  auto_lock = 39,    // vgsGetAutoLock()
  multi_user = 40,   // vgsGetMultiUser()
  century = 41,
  outmode = 43,  // vgs_flagto
  pixel = 44,
  compress = 45,  // sw_comprs_get()
  gui_align = 46,
  guiascii = 47,
  spare_48 = 48,
  gui_draw_box = 49,
  gui_draw_lines = 50,
  gui_colors = 52,
  gui_event_mask = 53,
  clock_interval = 54,  // the statement hook
  event_interval = 55,  // the statement hook
  event_mode = 56,      // the statement hook
  font_58 = 58,         // _DEFFONTSE()
  font_59 = 59,
  font_60 = 60,
  font_61 = 61,
  input = 62,
  no_input_key = 63,
  lastkey_history = 64,
  key_repeat = 65,  // the terminal keyboard
  nul_replacement = 66,
  key_conversion = 67,
  spare_68 = 68,
  gui_event_wait = 69,
  spare_70 = 70,
  event_records = 71,
  db_iso = 72,  // dbread_iso and dbwrite_iso together
  dbread_iso = 73,
  dbwrite_iso = 74,
  confirm_ignore = 75,
  index_check = 76,
  trace_selector = 77,
  wait_loop = 78,
  wait_echo = 79,
  open_error = 80,
  commit_append = 81,
  spare_82 = 82,
  gui_cursor_shape = 83,
  status_message = 84,
  spare_85 = 85,
  spare_86 = 86,
  top_after_use = 87,
  sourceascii = 88,
  lock_wait_seconds = 89,
  multibyte = 90,
  lock_mode = 91,
  terminal_maps = 92,  // the terminal
  print_convert = 93,
  auto_commit = 94,
  memo_abort_query = 95,
  inkey_status_guard = 96,
  auto_append = 97,
  large_file = 98,
  print_gui = 99,
  print_color = 129,  // _SETPRINTC()
  coord_unit = 201,
  spare_202 = 202,
  spare_203 = 203,
  font_204 = 204,
};

// The logical settings. A "spare" one is only kept for programs to read back.
struct Flags {
  bool exact = false;
  bool fixed = false;
  bool exclusive = true;
  bool softseek = false;
  bool unique = false;
  bool deleted = false;
  bool cancel = true;  // the interrupt key ends the program
  bool console = true;
  bool alternate = false;
  bool extra = false;
  bool print = false;
  bool bell = false;
  bool confirm = false;
  bool escape = true;
  bool insert = false;
  bool exit = false;
  bool intensity = true;
  bool scoreboard = true;
  bool delimiters = false;
  bool wrap = false;
  bool message_center = false;
  bool century = false;
  bool pixel = false;  // coordinates are pixels unless a call says otherwise
  bool gui_align = true;
  bool guiascii = false;
  bool spare_48 = false;
  bool gui_draw_box = false;    // DISPBOX draws boxes given by their characters in GUI mode
  bool gui_draw_lines = false;  // DISPBOX draws single and double frames in GUI mode
  bool gui_colors = false;      // a terminal colour argument applies in GUI mode too
  bool input = true;
  bool key_repeat = true;  // off, a key that comes in one read with an equal one just before it is dropped
  bool spare_68 = false;
  bool dbread_iso = false;
  bool dbwrite_iso = false;
  bool confirm_ignore = true;  // the error dialog asks again before it ignores an error
  bool index_check = false;    // a UNIQUE order is treated as holding every record
  bool wait_loop = true;       // WAIT goes on waiting over function keys
  bool wait_echo = true;       // WAIT shows the name of the key
  bool open_error = false;
  bool commit_append = false;
  bool spare_82 = false;
  bool status_message = false;  // on while a browse writes to the status line
  bool spare_85 = false;
  bool spare_86 = false;
  bool top_after_use = false;
  bool sourceascii = true;
  bool multibyte = false;
  bool print_convert = false;
  bool auto_commit = false;
  bool inkey_status_guard = false;  // lets vgsSetInkeyStatus change the insert bit
  bool auto_append = false;
  bool large_file = false;
  bool print_gui = false;
  bool spare_202 = false;
  bool spare_203 = false;
};

// The values of Settings::coord_unit.
enum CoordUnit : int { kUnitNone, kUnitPixel, kUnitMm, kUnitCm, kUnitInch, kUnitDot };

// The numeric and text settings.
struct Settings {
  int decimals = 2;
  std::string date_format = "mm/dd/yy";
  int epoch = 1951;
  std::vector<std::string> path;  // translated directories, each ending in "/"
  std::string default_directory;  // translated and ending in "/", or empty
  int typeahead = 10000;
  double margin = 0;
  std::array<char, 2> delimchars = {':', ':'};
  int message_row = -1;
  int gui_event_mask = 128;
  int no_input_key = 27;  // what key waits answer while flags.input is off
  int lastkey_history = 10;
  char nul_replacement = '?';
  int key_conversion = 0;
  int gui_event_wait = 1000;  // milliseconds; 0 or less counts as 1000
  int spare_70 = 0;
  int event_records = 100;  // records between two event checks; 0 or less counts as 100
  int trace_selector = 0;
  int gui_cursor_shape = 0;
  double lock_wait_seconds = 10;
  int lock_mode = 1;
  int memo_abort_query = 2;
  int coord_unit = kUnitNone;

  // Kept by DV_SET().
  int multi_user_security = 3;  // bit 0: shared tables take internal read locks; bit 1: write locks
  // The printer control strings 1 to 9.
  std::array<std::string, 9> printer_controls = {"\r\n", "\f\r", "", "\r", "\b", " ", " ", "\n", "\n"};
};

// A file that receives a copy of the console output. SET() opens and closes it.
struct OutputFile {
  platform::Stream stream;
  std::string name;  // empty while the stream is closed
};

// The values of OutputRoutes::device.
enum OutputDevice : int { kDeviceScreen, kDevicePrinter };

// Where output goes.
struct OutputRoutes {
  int device = kDeviceScreen;  // of @..SAY
  int outmode = 1;             // how OUTSTD and OUTERR escape characters that do not print
  std::string printfile;
  OutputFile altfile;
  OutputFile extrafile;
};

// The switches of DV_SET(), by keyword.
enum class Switch {
  developer,
  typeahead,
  lowerfiles,
  upperfiles,
  loadlanguage,
  setlanguage,
  outmap,
  terminal,
  printfilename,
  inmap,
  debugkey,
  breakkey,
  memcompat,
  pathlower,
  pathupper,
  pathdelims,
  translext,
  shortname,
  zerobyte,
  lock40comp,
  setenvir,
  escdelay,
  intvar,
  multiusersecur,
  intelcompat,
  mvtype,
  prset,
  guikey,
  ansi2oem,
  speckeys,
};

// One integer for each switch: `switches[Switch::lowerfiles]`. Switches that are carried out elsewhere stay 0.
class Switches {
 public:
  constexpr Switches() {
    (*this)[Switch::pathdelims] = ';' | ';' << 8 | ',' << 16 | ',' << 24;
    (*this)[Switch::escdelay] = 10;
  }

  constexpr int32_t& operator[](Switch which) { return values_[static_cast<size_t>(which)]; }
  constexpr int32_t operator[](Switch which) const { return values_[static_cast<size_t>(which)]; }

  // The up to four characters that separate the directories of SET PATH, packed into one switch.
  std::string path_delimiters() const;
  void set_path_delimiters(std::string_view delimiters);

 private:
  std::array<int32_t, static_cast<size_t>(Switch::speckeys) + 1> values_{};
};

extern Flags flags;
extern Settings settings;
extern OutputRoutes vgs_flagto;
extern Switches switches;

}  // namespace dv
