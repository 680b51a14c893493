// The key map, from raw key codes to INKEY codes, and the character map, from bytes to screen cells.
// SCRINMAP() and SCROUTMAP() load them; the terminal reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dv {

struct InputMap {
  static constexpr int kLastDirectCode = 1024;
  static constexpr std::size_t kMostPairs = 512;

  InputMap();  // bytes stand for themselves
  // 0 when the map says nothing of the code.
  int32_t operator[](int raw) const;

  std::array<int32_t, kLastDirectCode + 1> direct{};
  std::vector<std::pair<int32_t, int32_t>> pairs;  // for higher codes; the first that matches counts
};

using OutputMap = std::array<uint32_t, 256>;

extern InputMap __scrinmap;
extern OutputMap __scroutmap;

// Where a map came from.
struct MapOrigin {
  bool in_force = false;
  std::string path;      // of the file last opened
  std::string terminal;  // whose section was loaded from it
  int entries = 0;
};

inline MapOrigin input_map_origin;
inline MapOrigin output_map_origin;

inline constexpr const char* kDefaultKeyMapFile = "DVkeymap.def";
inline constexpr const char* kDefaultCharacterMapFile = "DVchrmap.def";

// The start-up forms: the default file, with no complaint when it or the terminal's section is missing.
bool load_default_input_map();
bool load_default_output_map();
// Whether SCRINMAP() and SCROUTMAP() would find the file.
bool map_file_exists(const std::string& name);

enum class TerminalNameSource { either = 0, dvterm = 1, term = 2 };
std::string vgsTerminalName(TerminalNameSource source = TerminalNameSource::either);

}  // namespace dv
