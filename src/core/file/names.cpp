#include "core/file/names.h"

#include <vector>

#include "core/error/raise.h"
#include "core/eval/macro.h"
#include "core/file/wildcard.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::join_path;

constexpr std::string_view kSeparators = "/\\";
constexpr int kTempNameLimit = 1'000'000'000;
constexpr size_t kTempPrefixLength = 10;
constexpr size_t kTempExtensionLength = 20;

std::string_view last_element(std::string_view name) { return name.substr(name.find_last_of(kSeparators) + 1); }

void report_unknown_directory() {
  const auto probe = platform::File::open("/dev/null");
  const std::string descriptors = probe ? format(", %d used", probe->descriptor()) : ", cannot open any more";
  vgs_rte(Err::file_status,
          "cannot get current directory;either your current path > 4000 bytes or getcwd() failure;"
          "posible reason: open file limit exhausted" +
              descriptors +
              ";;Hint: check for infinite (concurrent) USE ... NEW or"
              ";  SELECT 0 and test with enabled dv_set('devel',.T.)");
}

// Only the directories are resolved: the last element stays as it is.
std::string normalised(std::string_view absolute) {
  const platform::PathParts parts = platform::split_path(absolute);
  std::vector<std::string_view> directories;
  for (const std::string_view element : split_words(parts.folder, "/")) {
    if (element == "..") {
      if (!directories.empty()) directories.pop_back();
    } else if (element != ".") {
      directories.push_back(element);
    }
  }
  std::string path = "/";
  for (const std::string_view directory : directories) path.append(directory).append("/");
  return path.append(parts.name);
}

std::optional<std::string> find_at(const std::string& path) {
  if (auto found = platform::find_ignoring_case(path)) return found;
  if (!has_wildcard(platform::split_path(path).name) || vgs_opendirWild(path).value_or({}).empty()) return std::nullopt;
  return path;
}

std::string temp_directory(std::string_view requested) {
  if (requested == "/tmp") {
    for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
      if (std::string directory = platform::get_env(variable).value_or(""); !directory.empty()) return directory;
    }
  } else if (std::string directory = vgs_drivesubst(requested); !directory.empty() && directory != "./") {
    return directory;
  }
  return platform::current_folder().value_or(".");
}

}  // namespace

std::string vgs_pathname(std::string_view name) { return vgs_pathname(settings.default_directory, name); }

std::string vgs_pathname(std::string_view directory, std::string_view name) {
  const std::string prefix(directory);  // an error block may change the setting that it is a view of
  const std::optional<std::string> expanded = rt_expand(until_nul(name), UnknownMacro::keep);
  if (!expanded) return "";
  const std::string path = vgs_fnm2ux(*expanded);
  return path.empty() || has_directory(path) ? path : join_path(prefix, path);
}

std::vector<std::string> search_candidates(std::string_view name, std::span<const std::string> first_directories) {
  const std::string path = vgs_pathname("", name);
  if (path.empty() || has_directory(path)) return {path};
  std::vector<std::string> candidates{join_path(settings.default_directory, path)};
  for (const std::string& directory : first_directories) candidates.push_back(join_path(directory, path));
  for (const std::string& directory : settings.path) candidates.push_back(join_path(directory, path));
  return candidates;
}

std::string vgs_findfile(std::string_view name) {
  for (const std::string& candidate : search_candidates(name)) {
    if (auto found = find_at(candidate)) return *found;
  }
  return "";
}

std::string vgs_abspath(std::string_view name) {
  std::string path = vgs_drivesubst(name);
  if (path.empty()) return path;
  if (path.front() == '/') return normalised(path);
  const auto current = platform::current_folder();
  if (current) return normalised(join_path(*current, path));
  report_unknown_directory();
  return path;
}

std::string vgs_defext(std::string_view name, std::string_view extension) {
  std::string result(trimmed(until_nul(name)));
  if (last_element(result).find('.') == std::string_view::npos) result += extension;
  return result;
}

std::string vgs_basename(std::string_view name, size_t most) {
  const std::string_view file = last_element(left_trimmed(until_nul(name), " \t"));
  const size_t point = file.find('.');
  const std::string_view base = point == std::string_view::npos ? right_trimmed(file) : file.substr(0, point);
  return base.size() > most ? "" : upper_case(base);
}

std::string vgs_tempnam(std::string_view directory, std::string_view prefix, std::string_view extension) {
  static int counter = 0;
  const std::string start =
      prefix.empty() ? format("_%d_", platform::process_id()) : std::string(prefix.substr(0, kTempPrefixLength));
  std::string ending(extension.substr(0, kTempExtensionLength));
  if (!ending.empty() && ending.front() != '.') ending.insert(0, ".");
  const std::string stem = join_path(temp_directory(directory), start);

  for (int tried = 0; tried < kTempNameLimit; ++tried) {
    counter = (counter + 1) % kTempNameLimit;
    if (std::string name = format("%s%d%s", stem.c_str(), counter, ending.c_str()); !platform::exists(name))
      return name;
  }
  vgs_rte(Err::developer_warning, "TempFileName() reports;too many temporary files;using global name");
  return "_tooManyTempFiles_";
}

}  // namespace dv
