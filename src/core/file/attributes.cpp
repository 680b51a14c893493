#include "core/file/attributes.h"

#include "core/error/raise.h"
#include "core/text/text.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr std::string_view kModeLetters = "rwxrwxrwx";
constexpr unsigned kOwnerRead = 0400;
constexpr unsigned kTypeBits = 0170000;
constexpr unsigned kDirectoryType = 0040000;

}  // namespace

unsigned GET_NFIL_MODE(const std::string& path) {
  if (const auto info = platform::file_info(path)) return info->mode;
  vgs_rte_intern(Err::file_status, format("GET_NFIL_MODE: cannot get status for '%s'", path.c_str()),
                 {"fiio", __LINE__});
  return 0;
}

unsigned vgsGetFileMode(platform::Handle file) {
  if (const auto info = file.info()) return info->mode;
  vgs_rte_intern(Err::file_status, format("vgsGetFileMode(): cannot get status for '%d'", file.descriptor()),
                 {"fiio", __LINE__});
  return 0;
}

unsigned vgs_umaskmode() { return platform::kDefaultPermissions & ~platform::creation_mask(); }

int32_t vgs_filesize(platform::Handle file) {
  const int64_t size = file.size().value_or(-1);
  return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

double vgs_filesize64(platform::Handle file) { return static_cast<double>(file.size().value_or(-1)); }

unsigned vgs_str2mode(std::string_view text) {
  unsigned mode = 0;
  for (size_t i = 0; i < kModeLetters.size() && i < text.size(); ++i) {
    if (ascii_lower(text[i]) == kModeLetters[i]) mode |= kOwnerRead >> i;
  }
  return mode;
}

std::string vgs_mode2str(unsigned mode) {
  std::string text(kModeLetters);
  for (size_t i = 0; i < text.size(); ++i) {
    if ((mode & kOwnerRead >> i) == 0) text[i] = '-';
  }
  return text;
}

std::string vgs_mode2dirstr(unsigned mode) {
  return ((mode & kTypeBits) == kDirectoryType ? "d" : "-") + vgs_mode2str(mode);
}

std::string vgsOsErrorText(int error) { return error > 0 ? platform::error_text(error) : ""; }

}  // namespace dv
