#include "core/settings.h"

#include "core/bytes.h"

namespace dv {

constinit Flags flags;
Settings settings;
OutputRoutes vgs_flagto;
constinit Switches switches;

std::string Switches::path_delimiters() const {
  char packed[sizeof(int32_t) + 1] = {};
  store_le(packed, (*this)[Switch::pathdelims]);
  return packed;
}

void Switches::set_path_delimiters(std::string_view delimiters) {
  char packed[sizeof(int32_t)] = {};
  delimiters.copy(packed, sizeof packed);
  (*this)[Switch::pathdelims] = load_le<int32_t>(packed);
}

}  // namespace dv
