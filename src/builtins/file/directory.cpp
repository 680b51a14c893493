#include <algorithm>
#include <vector>

#include "core/date/date.h"
#include "core/file/names.h"
#include "core/file/wildcard.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "platform/clock.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

using platform::FileInfo;

constexpr unsigned kWriteBits = 0222;

// The letters of DIRECTORY's second argument.
struct ListingOptions {
  explicit ListingOptions(std::string_view letters) : letters_(upper_case(letters)) {}

  bool directories() const { return has('D'); }
  bool hidden() const { return has('H'); }
  int64_t time_of(const FileInfo& info) const {
    if (has('A') && info.accessed != 0) return info.accessed;
    return has('C') && info.created != 0 ? info.created : info.modified;
  }

 private:
  bool has(char letter) const { return letters_.find(letter) != std::string::npos; }

  std::string letters_;
};

bool is_hidden(std::string_view name) { return name.starts_with('.') && name != "." && name != ".."; }

std::string attribute_letters(const std::string& path, const FileInfo& info) {
  std::string letters;
  if ((info.mode & kWriteBits) == 0 || !platform::is_writable(path)) letters += 'R';
  if (is_hidden(platform::split_path(path).name)) letters += 'H';
  if (info.is_folder()) letters += 'D';
  if (info.is_regular()) letters += 'A';
  return letters;
}

Value describe(const std::string& path, const FileInfo& info, const ListingOptions& options) {
  const platform::LocalTime time = platform::local_time(options.time_of(info));
  return array_of(platform::split_path(path).name, make_number(static_cast<double>(info.size), 0),
                  make_date(vgsDMY2Date(time.day, time.month, time.year)),
                  format("%02d:%02d:%02d", time.hour, time.minute, time.second), attribute_letters(path, info));
}

// In a listing only "*" and "?" are special.
std::string without_sets(std::string_view pattern) {
  std::string escaped;
  for (const char c : pattern) escaped.append(c == '[' ? "\\" : "").push_back(c);
  return escaped;
}

// The paths that match, sorted by name without regard to case. None is a failure.
platform::Result<std::vector<std::string>> search(const std::string& pattern) {
  const platform::PathParts parts = platform::split_path(pattern);
  const std::string written(parts.folder);
  const std::string folder = platform::find_ignoring_case(written).value_or(written);
  auto found = vgs_opendirWild(folder + without_sets(parts.name), LetterCase::ignored);
  if (!found) return found;
  if (found->empty()) return platform::Status(ENOENT);
  std::ranges::stable_sort(*found, {}, lower_case);
  for (std::string& name : *found) name.insert(0, folder);
  return found;
}

std::string directory_of_drive(std::string_view drive) {
  const std::string root = drive.empty() || !is_ascii_letter(drive[0]) ? "" : vgs_drivesubst(format("%c:", drive[0]));
  return root.empty() ? platform::current_folder().value_or("") : root;
}

}  // namespace

// DIRECTORY([cSpec], [cAttr]): {name, size, date, time, attributes} for each entry that matches.
DV_BUILTIN(directory) {
  const ListingOptions options(args.text_or(1, ""));
  const std::string pattern = vgs_fnm2ux(args.text_or(0, ""));
  const auto paths = search(pattern.empty() ? "*.*" : pattern);
  vgsRuntimeStatus.os_error = paths.error();

  const Value listing = make_array();
  for (const std::string& path : paths.value_or({})) {
    const auto info = platform::file_info(path);
    if (!info || (info->is_folder() && !options.directories())) continue;
    if (is_hidden(platform::split_path(path).name) && !options.hidden()) continue;
    const TemporaryScope scope;
    const int before = listing.size();
    listing.append(describe(path, *info, options));
    if (listing.size() == before) break;  // the array is full, and has said so
  }
  return listing;
}

// CURDIR([cDrive | lShort], [lShort]): the current directory; the short form is in upper case, without the first "/".
DV_BUILTIN(curdir) {
  const std::string directory = directory_of_drive(args.text_or(0, ""));
  if (!args.logical_or(0, false) && !args.logical_or(1, false)) return directory;
  return national_upper(directory.substr(directory.find('/') + 1));
}

}  // namespace dv
