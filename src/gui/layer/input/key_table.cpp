// Loading the key table from a key file or from the built-in rows.
#include "gui/layer/input/key_table.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/program.h"
#include "core/status.h"
#include "core/text/text.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kMostErrors = 10;       // the tenth bad line ends the reading without a message
constexpr size_t kLongestRead = 511;  // a longer line goes on in the next read, which counts as a line
constexpr size_t kFieldsNeeded = 6;   // key, mask, plain, ctrl, alt, shift
constexpr int kMostDigits = 11;
constexpr int kDumpLevel = 9;  // DVPRINTKEYRAW above it lists the table

// The rows of the keys that are not letters: key, mask, plain, ctrl, alt, shift. The other columns are 0.
struct BuiltInRow {
  int key, mask, plain, ctrl, alt, shift;
};
constexpr BuiltInRow kSpecialRows[] = {
    {0x1000, kKeyboardRow, 27, 27, 257, 27},    {0x1001, kKeyboardRow, 9, 404, 421, 271},
    {0x1002, kKeyboardRow, 9, 404, 421, 271},   {0x1003, kKeyboardRow, 8, 127, 270, 8},
    {0x1004, kKeyboardRow, 13, 10, 284, 13},    {0x1005, kKeyboardRow, 13, 10, 284, 13},
    {0x1006, kKeyboardRow, 22, 402, 418, 22},   {0x1007, kKeyboardRow, 7, 403, 419, 7},
    {0x1010, kKeyboardRow, 1, 29, 407, 1},      {0x1011, kKeyboardRow, 6, 23, 415, 6},
    {0x1012, kKeyboardRow, 19, 26, 411, 19},    {0x1013, kKeyboardRow, 5, 397, 408, 5},
    {0x1014, kKeyboardRow, 4, 2, 413, 4},       {0x1015, kKeyboardRow, 24, 401, 416, 24},
    {0x1016, kKeyboardRow, 18, 31, 409, 18},    {0x1017, kKeyboardRow, 3, 30, 417, 3},
    {0x1030, kKeyboardRow, 28, -20, -30, -10},  {0x103A, kKeyboardRow, -40, -44, -46, -42},
    {0x103B, kKeyboardRow, -41, -45, -47, -43}, {0x1008, kKeyboardRow, 505, 19, 17, 0},
    {0x1009, kKeyboardRow, 506, 379, 16, 0},    {0x100A, kKeyboardRow, 601, 0, 0, 0},
    {0x1020, kLockKeyRow, 507, 0, 0, 0},        {0x1021, kLockKeyRow, 502, 0, 0, 0},
    {0x1022, kLockKeyRow, 606, 0, 0, 0},        {0x1023, kLockKeyRow, 501, 0, 0, 0},
    {0x1024, kLockKeyRow, 503, 0, 0, 0},        {0x1025, kLockKeyRow, 504, 0, 0, 0},
    {0x1026, kLockKeyRow, 602, 0, 0, 0},        {0x1053, kLockKeyRow, 604, 0, 0, 0},
    {0x1054, kLockKeyRow, 605, 0, 0, 0},        {0x1055, kLockKeyRow, 603, 0, 0, 0},
    {' ', kKeyboardRow, 32, 32, 32, 32},        {'=', kKeyboardRow, 61, 61, 387, 61},
    {'?', kKeyboardRow, 63, 309, 0, 63},
};

// F2 to F10 and F13 to F20 count down from their first codes.
struct FunctionKeyRange {
  int first_key, last_key, plain, ctrl, alt, shift;
};
constexpr FunctionKeyRange kFunctionKeys[] = {{0x1031, 0x1039, -1, -21, -31, -11},
                                              {0x103C, 0x1043, -53, -73, -83, -63}};

constexpr int kDigitAltCodes[] = {385, 376, 377, 378, 379, 380, 381, 382, 383, 384};

KeyRow row_of(int mask, int plain, int ctrl, int alt, int shift, int ctrl_shift = 0) {
  return KeyRow{{mask, plain, ctrl, alt, shift, ctrl_shift, 0, 0, 0}};
}

void fill_built_in(KeyMap& map) {
  for (const BuiltInRow& row : kSpecialRows) map[row.key] = row_of(row.mask, row.plain, row.ctrl, row.alt, row.shift);
  for (const FunctionKeyRange& range : kFunctionKeys) {
    for (int key = range.first_key, step = 0; key <= range.last_key; ++key, ++step) {
      map[key] = row_of(kKeyboardRow, range.plain - step, range.ctrl - step, range.alt - step, range.shift - step);
    }
  }
  for (int digit = 0; digit <= 9; ++digit) {
    map['0' + digit] = row_of(kKeyboardRow, '0' + digit, '0' + digit, kDigitAltCodes[digit], '0' + digit);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const int control = key::ctrl(letter);
    const KeyRow row = row_of(kKeyboardRow, ascii_lower(letter), control, key::alt(letter), letter, control);
    map[letter] = map[ascii_lower(letter)] = row;
  }
}

// Fields divided by commas, the empty ones dropped.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::string_view field : split_words(line, ",")) {
    if (!(field = trimmed(field, " \t")).empty()) fields.push_back(field);
  }
  return fields;
}

std::optional<int> number_of(std::string_view field) {
  size_t used = 0;
  const int value = vgs_atoin(field, kMostDigits, &used);
  if (used == 0 || used != field.size()) return std::nullopt;
  return value;
}

std::string quoted_part(const std::string& line, size_t most) {
  std::string copy = line;
  vgs_chopnl(copy);
  return format("%s %s", copy.substr(0, most).c_str(), copy.size() > most ? "..." : "");
}

class KeyFileReader {
 public:
  explicit KeyFileReader(std::string name) : name_(std::move(name)) {}

  // Reads every line; stores rows only while no line was bad.
  void read(std::istream& in, KeyMap& map) {
    std::string line;
    for (int number = 1; errors_ < kMostErrors && next_piece(in, line); ++number) {
      if (const std::optional<KeyRow> row = parse(line, number)) {
        if (errors_ == 0) {
          map[key_] = *row;
          ++good_;
        }
      }
    }
  }

  int good() const { return good_; }
  int errors() const { return errors_; }

 private:
  static bool next_piece(std::istream& in, std::string& piece) {
    piece.clear();
    for (char c; piece.size() < kLongestRead && in.get(c);) {
      piece += c;
      if (c == '\n') break;
    }
    return !piece.empty();
  }

  std::optional<KeyRow> parse(const std::string& line, int number) {
    std::string_view text = line;
    for (const char end : {'#', '\n', '\r'}) text = text.substr(0, text.find(end));
    text = trimmed(text, " \t");
    if (text.empty()) return std::nullopt;
    const std::vector<std::string_view> fields = fields_of(text);
    if (fields.size() < kFieldsNeeded) {
      report(format("Error in the '%s' file, line %d:;only %d fields;= [%s];Ignoring, using internal defaults",
                    name_.c_str(), number, static_cast<int>(fields.size()), quoted_part(line, 60).c_str()));
      return std::nullopt;
    }
    KeyRow row;
    std::optional<int> key = number_of(fields[0]);
    for (size_t i = 1; key && i < kFieldsNeeded; ++i) {
      const std::optional<int> value = number_of(fields[i]);
      if (!value) key.reset();
      if (value) row.codes[i - 1] = *value;
    }
    if (!key) {
      report(format("Error in the '%s' file, line %d:;non numeric field(s);= [%s];Ignoring, using internal defaults",
                    name_.c_str(), number, quoted_part(line, 70).c_str()));
      return std::nullopt;
    }
    for (size_t i = kFieldsNeeded; i < fields.size() && i <= KeyRow::spare + 1; ++i) {
      const std::optional<int> value = number_of(fields[i]);
      if (!value) break;
      row.codes[i - 1] = *value;
    }
    key_ = *key;
    return row;
  }

  // The table is loaded with the main window, before the standard i/o object exists; no dialog could show the
  // warning then, and the error handler would end the program, so it goes to standard error and the built-in table
  // is used.
  void report(const std::string& message) {
    good_ = 0;
    if (++errors_ >= kMostErrors) return;
    if (std_io().is_object()) {
      vgs_rte(Err::warning, message);
      return;
    }
    std::string lines = message;
    std::replace(lines.begin(), lines.end(), ';', '\n');
    write_error(lines + "\n");
  }

  std::string name_;
  int key_ = 0;
  int good_ = 0;
  int errors_ = 0;
};

std::string stored_name;

void dump(const KeyMap& map) {
  if (!stored_name.empty()) trace("DVQinkeyDefTransl() using file '%s'\n", stored_name.c_str());
  trace("DVQinkeyDefTransl() dvGuiKeyMap:\n");
  for (const auto& [key, row] : map) {
    trace("  dvGuiKeyMap[%4d]=0x%04X mask=%3d plain=%3d ctrl=%3d alt=%3d shift=%3d\n", key, key, row[KeyRow::mask],
          row[KeyRow::plain], row[KeyRow::ctrl], row[KeyRow::alt], row[KeyRow::shift]);
  }
}

}  // namespace

void DVQinkeyDefTransl(const char* file_name) {
  static bool loaded_before = false;
  const std::string name = file_name ? file_name : platform::get_env("DVGUIKEYS").value_or("");
  int good = 0, errors = 0;
  if (name.empty()) {
    if (file_name) {
      vgs_rte(Err::developer_warning,
              format("Cannot open '%s' file;for Inkey() conversion,;using internal defaults", file_name));
    }
  } else if (std::ifstream in(name, std::ios::binary); in) {
    dvGuiKeyMap.clear();
    KeyFileReader reader(name);
    reader.read(in, dvGuiKeyMap);
    good = reader.good();
    errors = reader.errors();
    if (run_info.informative && !file_name && good > 0 && errors == 0) {
      trace("Info: Using Inkey() translations from the DVGUIKEYS=%s file\n", name.c_str());
    }
  }
  if (good == 0 || errors > 0) {
    dvGuiKeyMap.clear();
    fill_built_in(dvGuiKeyMap);
  }
  stored_name = file_name && good > 0 && errors == 0 ? name : "";
  if (loaded_before) return;
  loaded_before = true;
  if (vgs_atoin(platform::get_env("DVPRINTKEYRAW").value_or(""), kMostDigits) > kDumpLevel) dump(dvGuiKeyMap);
}

const std::string& gui_key_file() { return stored_name; }

}  // namespace dv
