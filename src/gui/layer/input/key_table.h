// The table that turns the toolkit's key codes, with their modifiers, into INKEY codes. It holds no toolkit type, so
// that the main window's accelerators and the screens' input share it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace dv {

// The toolkit's key codes as the table and key files write them: the special keys count from 0x1000.
enum KeyCode : int {
  kKeyEscape = 0x1000,
  kKeyTab = 0x1001,
  kKeyInsert = 0x1006,
  kKeyShift = 0x1020,
  kKeyControl = 0x1021,
  kKeyMeta = 0x1022,
  kKeyAlt = 0x1023,
  kKeyCapsLock = 0x1024,
  kKeyNumLock = 0x1025,
  kKeyScrollLock = 0x1026,
  kKeySuperLeft = 0x1053,
  kKeySuperRight = 0x1054,
  kKeyMenu = 0x1055,
  kKeyHyperLeft = 0x1056,
  kKeyHyperRight = 0x1057,
  kKeyUnknown = 0xFFFF,
};

// The INKEY event-mask bits under which a row applies.
enum RowMask : int { kKeyboardRow = 128, kLockKeyRow = 512 };

// One row: the INKEY code of each modifier combination. 0 in a combination's column: it has no code of its own.
struct KeyRow {
  enum Column : int { mask, plain, ctrl, alt, shift, ctrl_shift, ctrl_alt, ctrl_alt_shift, spare, columns };
  std::array<int32_t, columns> codes{};
  int32_t operator[](Column column) const { return codes[column]; }
};

using KeyMap = std::map<int, KeyRow>;

// Empty until the main window loads it.
inline KeyMap dvGuiKeyMap;

// Loads the table from a key file (the name, or with none DVGUIKEYS) or from the built-in rows. Bad lines are
// run-time errors 901; the table is then the built-in one, never a mixture.
void DVQinkeyDefTransl(const char* file_name);

// The file that the table was last loaded from by name; empty when none.
const std::string& gui_key_file();

}  // namespace dv
