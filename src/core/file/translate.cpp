#include <algorithm>
#include <vector>

#include "core/error/raise.h"
#include "core/file/names.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr size_t kDrivePrefix = 2;  // "d:"
constexpr size_t kMappedExtensions = 10;
constexpr size_t kMappedExtensionLength = 7;
constexpr size_t kShortBase = 8;
constexpr size_t kShortExtension = 3;

struct ExtensionMapping {
  std::string source;  // in lower case
  std::string target;
};

std::vector<ExtensionMapping> extension_map;

std::string_view fit_for_map(std::string_view extension) {
  return trimmed(extension.substr(0, kMappedExtensionLength));
}

ExtensionMapping* find_mapping(const std::string& source) {
  const auto found = std::ranges::find(extension_map, source, &ExtensionMapping::source);
  return found == extension_map.end() ? nullptr : &*found;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string substitute_drive(std::string_view name) {
  if (name.size() < kDrivePrefix || name[1] != ':') return std::string(name);
  const char drive = ascii_upper(name[0]);
  const std::string_view rest = name.substr(kDrivePrefix);
  std::optional<std::string> root = platform::get_env(drive + std::string("_DVDRIVE"));
  if (!root) return std::string(is_ascii_letter(drive) ? rest : name);

  if (root->size() + name.size() >= kMaxPath) {
    std::string unchanged(name);
    vgs_rte(Err::warning, format("Drive %c: substitution exceedes %zu chars", drive, kMaxPath));
    return unchanged;
  }
  if (!rest.empty() && !root->empty() && !is_separator(rest.front()) && !is_separator(root->back())) *root += '/';
  return root->append(rest);
}

std::string map_extension(const std::string& name) {
  std::string mapped = vgsApplyExtMap(name);
  if (mapped.size() < kMaxPath || mapped == name) return mapped;
  vgs_rte(Err::warning, format("Mapping of extension exceeds %zu chars", kMaxPath));
  return name;
}

std::string in_chosen_case(std::string_view text, Switch lower, Switch upper) {
  if (switches[lower] != 0) return lower_case(text);
  return switches[upper] != 0 ? upper_case(text) : std::string(text);
}

bool allowed_in_short_name(char c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || std::string_view("/._-!@~#%*?").find(c) != std::string_view::npos;
}

std::string shortened(std::string path) {
  std::erase_if(path, [](char c) { return !allowed_in_short_name(c); });
  const platform::PathParts parts = platform::split_path(path);
  const size_t point = parts.name.find('.');
  std::string result = std::string(parts.folder).append(parts.name.substr(0, std::min(point, kShortBase)));
  if (point == std::string_view::npos) return result;

  const std::string_view extension = parts.name.substr(point + 1);
  const bool is_number = std::ranges::all_of(extension, is_ascii_digit);
  return result.append(".").append(is_number ? extension : extension.substr(0, kShortExtension));
}

}  // namespace

std::string vgs_drivesubst(std::string_view name) {
  std::string path = substitute_drive(trimmed(until_nul(name)));
  std::ranges::replace(path, '\\', '/');
  return path;
}

std::string vgs_fnm2ux(std::string_view name) {
  const std::string mapped = map_extension(vgs_drivesubst(name));
  const platform::PathParts parts = platform::split_path(mapped);
  const std::string path = in_chosen_case(parts.folder, Switch::pathlower, Switch::pathupper) +
                           in_chosen_case(parts.name, Switch::lowerfiles, Switch::upperfiles);
  return switches[Switch::shortname] != 0 ? shortened(path) : path;
}

std::string vgsMapExtension(std::string_view extension, std::optional<std::string_view> target) {
  const std::string source = lower_case(fit_for_map(extension));
  if (source.empty()) return "";
  ExtensionMapping* mapping = find_mapping(source);
  if (mapping == nullptr) {
    if (extension_map.size() == kMappedExtensions) return "";
    if (!target) return source + ".";
    mapping = &extension_map.emplace_back(ExtensionMapping{source, ""});
  }
  if (target) mapping->target = fit_for_map(*target);
  return source + "." + mapping->target;
}

std::string vgsApplyExtMap(std::string_view name) {
  const size_t point = name.find_last_of("./");
  if (point == std::string_view::npos || name[point] != '.') return std::string(name);
  const ExtensionMapping* mapping = find_mapping(lower_case(name.substr(point + 1)));
  if (mapping == nullptr || mapping->target.empty()) return std::string(name);
  return std::string(name.substr(0, point + 1)) + mapping->target;
}

}  // namespace dv
