#include "io/console/maps/terminal_maps.h"

#include <numeric>

#include "builtins/settings/hooks.h"
#include "core/file/open.h"
#include "core/runtime.h"
#include "core/status.h"
#include "io/console/maps/map_file.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kByteCodes = 256;
constexpr std::size_t kTooLongTerminalName = 250;
// By attribute kind: none, none, the line-drawing set, underlined and boxed. Any other kind is the bits themselves.
constexpr uint32_t kKindAttributes[] = {0, 0, 0x00040000, 0x00130000};

OutputMap unchanged_bytes() {
  OutputMap map;
  std::iota(map.begin(), map.end(), 0);
  return map;
}

bool map_keys(const MapLine& line) {
  if (line.first < 0 && line.first <= line.last) return false;
  for (int64_t code = line.first; code <= line.last; ++code, ++input_map_origin.entries) {
    const int32_t value = line.value_for(static_cast<int32_t>(code));
    if (code <= InputMap::kLastDirectCode) {
      __scrinmap.direct[code] = value;
    } else if (__scrinmap.pairs.size() < InputMap::kMostPairs) {
      __scrinmap.pairs.emplace_back(code, value);
    } else {
      return false;
    }
  }
  return true;
}

bool map_characters(const MapLine& line) {
  if (line.first <= line.last && (line.first < 0 || line.last >= kByteCodes)) return false;
  const auto kind = static_cast<uint32_t>(line.attribute_kind);
  const uint32_t attribute = kind < std::size(kKindAttributes) ? kKindAttributes[kind] : kind;
  const bool wraps = line.operation == '+' || line.operation == '-';
  for (int code = line.first; code <= line.last; ++code) {
    const uint32_t cell = (line.value_for(code) & (wraps ? kByteCodes - 1 : ~0)) | attribute;
    if (std::exchange(__scroutmap[code], cell) != cell) ++output_map_origin.entries;
  }
  return true;
}

struct MapKind {
  MapOrigin& origin;
  void (*reset)();
  bool (*apply)(const MapLine&);
  const char* default_file;
  const char* title;        // in "expected %s file name!"
  const char* syntax_text;  // of the line and the file
  bool misses_file;         // a missing file is worth a warning
};

const MapKind kKeyMap{input_map_origin, [] { __scrinmap = {}; }, map_keys, kDefaultKeyMapFile,
                      "DVkeymap",       "at line %d of file %s", true};
const MapKind kCharacterMap{
    output_map_origin, [] { __scroutmap = unchanged_bytes(); }, map_characters, kDefaultCharacterMapFile,
    "DVscrmap",        "at line %d of scrmap file %s",          false};

// There is nowhere to show an error before the standard i/o object exists.
bool refuse(Err number, const std::string& text) {
  if (std_io().is_object()) vgs_rte(number, text);
  return false;
}

FoundFile find_map_file(const std::string& name, bool report = false) {
  return open_fil_search(name, {}, {.terminal_file = true, .report = report});
}

bool load_map(const MapKind& kind, const std::string& name, const std::string& terminal, bool is_default) {
  if (terminal.size() >= kTooLongTerminalName) return false;
  const FoundFile found = find_map_file(name, !is_default && develop_mode());
  if (!found) {
    if (kind.misses_file && !is_default) refuse(Err::developer_warning, format("File %s not found", name.c_str()));
    return false;
  }
  kind.reset();
  kind.origin = {.in_force = kind.origin.in_force, .path = found.path};
  const MapReading reading = read_map_section(found.file.read_to_end().value_or(""), terminal, kind.apply);
  if (reading.faulty_line > 0) {
    return refuse(Err::incorrect_line, format(kind.syntax_text, reading.faulty_line, name.c_str()));
  }
  if (!reading.section_found) {
    return is_default || refuse(Err::developer_warning,
                                format("Terminal %s not found;in the %s file", terminal.c_str(), name.c_str()));
  }
  kind.origin.in_force = true;
  kind.origin.terminal = terminal;
  return true;
}

bool map_command(const MapKind& kind, Args args) {
  if (args.count() == 0) return kind.origin.in_force;
  if (args.count() > 2) {
    return refuse(Err::argument_count, format("expected [expC2:'%s'], [expC3:'terminal']", kind.default_file));
  }
  if (args.count() == 2 && !args.is_text(1)) return refuse(Err::argument_type, "expected terminal name!");
  if (!args.is_text(0)) return refuse(Err::argument_type, format("expected %s file name!", kind.title));
  if (!args[0].is_empty())
    return load_map(kind, args[0].string(), std::string(args.text_or(1, vgsTerminalName())), false);
  kind.reset();
  kind.origin.in_force = false;
  return true;
}

bool terminal_is_named() {
  return !vgsTerminalName().empty() ||
         refuse(Err::developer_warning, "ScrInmap() environment var TERM not available, ignored");
}

TerminalMapReport report_of(const MapOrigin& origin) { return {origin.path, origin.terminal, origin.entries}; }

[[maybe_unused]] const bool hooks_installed = [] {
  setting_hooks.output_map = [] { return report_of(output_map_origin); };
  setting_hooks.keyboard_map = [] { return report_of(input_map_origin); };
  return true;
}();

}  // namespace

InputMap __scrinmap;
OutputMap __scroutmap = unchanged_bytes();

InputMap::InputMap() { std::iota(direct.begin(), direct.begin() + kByteCodes, 0); }

int32_t InputMap::operator[](int raw) const {
  if (raw <= kLastDirectCode) return raw >= 0 ? direct[raw] : 0;
  for (const auto& [code, inkey] : pairs) {
    if (code == raw) return inkey;
  }
  return 0;
}

bool load_default_input_map() {
  return terminal_is_named() && load_map(kKeyMap, kKeyMap.default_file, vgsTerminalName(), true);
}

bool load_default_output_map() { return load_map(kCharacterMap, kCharacterMap.default_file, vgsTerminalName(), true); }

bool map_file_exists(const std::string& name) { return static_cast<bool>(find_map_file(name)); }

std::string vgsTerminalName(TerminalNameSource source) {
  std::optional<std::string> name;
  if (source != TerminalNameSource::term) name = platform::get_env("DVTERM");
  if (source != TerminalNameSource::dvterm && !name) name = platform::get_env("TERM");
  return name.value_or("unknown_TERM");
}

// SCRINMAP([cFile], [cTerminal]): loads the key map; "" resets it. Without arguments, whether one is in force.
DV_BUILTIN(scrinmap) { return terminal_is_named() && map_command(kKeyMap, args); }

// SCROUTMAP([cFile], [cTerminal]): the same for the character map.
DV_BUILTIN(scroutmap) { return map_command(kCharacterMap, args); }

// TERMTYPE([@cCharMapPath, @cCharMapTerminal], [@cKeyMapPath, @cKeyMapTerminal]): the value of TERM.
DV_BUILTIN(termtype) {
  const MapOrigin* origins[] = {&output_map_origin, &input_map_origin};
  if (args.count() % 2 != 0 || args.count() > 2 * std::ssize(origins)) {
    vgs_rte(Err::argument_count, "expected [2:'DVscrmap' 3:'terminal' [4:'DVkeymap' 5:'terminal']]");
  } else {
    for (int i = 0; i < args.count(); ++i) args.ref(i) = i % 2 == 0 ? origins[i / 2]->path : origins[i / 2]->terminal;
  }
  return vgsTerminalName(TerminalNameSource::term);
}

// TONE([nFrequency], [nDuration])
DV_BUILTIN(tone) {
  if (std_io().is_object()) send_with(std_io(), "tone", args.first(2));
  return true;
}

}  // namespace dv
