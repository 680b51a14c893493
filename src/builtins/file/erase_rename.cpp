// Erasing and renaming. Wildcards are matched here: no name ever reaches a shell.
#include <set>
#include <vector>

#include "builtins/file/file_error.h"
#include "core/file/attributes.h"
#include "core/file/names.h"
#include "core/file/wildcard.h"
#include "core/runtime.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

using platform::Replace;
using platform::Status;

// A file that really is called "a[1]" means itself, not "a1".
bool is_pattern(const std::string& path) {
  return has_wildcard(platform::split_path(path).name) && !platform::exists(path);
}

// Goes on after a failure, and answers the first.
Status erase_matching(const std::string& pattern) {
  Status outcome;
  for (const std::string& file : matching_files(pattern)) {
    if (const Status status = platform::remove_file(file); outcome) outcome = status;
  }
  return outcome;
}

// The copy takes the new name only when it is whole and on the disk, and the source goes only after that.
Status move_across_devices(const std::string& from, const std::string& to, Replace replace) {
  const auto source = platform::file_info(from);
  if (!source) return source.status();
  const std::string folder(platform::split_path(to).folder);
  const std::string copy = vgs_tempnam(folder);
  const auto file = platform::File::open(
      copy, {.access = platform::Access::write, .create = true, .exclusive = true, .permissions = 0600});
  if (!file) return file.status();

  Status status = platform::copy_file(from, copy);
  if (status) status = file->sync();
  (void)file->set_permissions(source->permissions());  // not every file system has them
  if (status) status = platform::rename_file(copy, to, replace);
  if (!status) (void)platform::remove_file(copy);
  if (status) status = platform::sync_folder(folder);
  return status ? platform::remove_file(from) : status;
}

Status move(const std::string& from, const std::string& to, Replace replace) {
  if (from == to) return platform::file_info(from).status();
  const Status status = platform::rename_file(from, to, replace);
  return status.error() == EXDEV ? move_across_devices(from, to, replace) : status;
}

// In a mask "?" keeps the character at its position and "*" all that remain.
std::string masked_part(std::string_view part, std::string_view mask) {
  std::string result;
  for (size_t i = 0; i < mask.size(); ++i) {
    const std::string_view rest = part.substr(std::min(i, part.size()));
    if (mask[i] == '*') return result.append(rest).append(mask.substr(i + 1));
    result += mask[i] == '?' ? rest.substr(0, 1) : mask.substr(i, 1);
  }
  return result;
}

// The base and the extension are masked apart: "*.bak" makes "a.bak" of "a.txt".
std::string masked_name(std::string_view name, std::string_view mask) {
  const size_t mask_point = mask.rfind('.');
  if (mask_point == std::string_view::npos) return masked_part(name, mask);
  const size_t point = name.rfind('.');
  const std::string base = masked_part(name.substr(0, point), mask.substr(0, mask_point));
  const std::string extension =
      masked_part(point == std::string_view::npos ? "" : name.substr(point + 1), mask.substr(mask_point + 1));
  return extension.empty() ? base : base + "." + extension;
}

// A mask without a directory leaves each file in its own. Nothing moves if one file would land on another of them.
Status move_all(const std::vector<std::string>& sources, const std::string& mask, Replace replace) {
  if (sources.empty()) return Status(ENOENT);
  const platform::PathParts wanted = platform::split_path(mask);
  std::set<std::string> taken(sources.begin(), sources.end());
  std::vector<std::string> targets;
  for (const std::string& source : sources) {
    const platform::PathParts old = platform::split_path(source);
    targets.push_back(
        platform::join_path(wanted.folder.empty() ? old.folder : wanted.folder, masked_name(old.name, wanted.name)));
    if (targets.back() != source && !taken.insert(targets.back()).second) return Status(EEXIST);
  }
  Status status;
  for (size_t i = 0; status && i < sources.size(); ++i) status = move(sources[i], targets[i], replace);
  return status;
}

Status rename_files(const std::string& old_name, const std::string& new_name, Replace replace) {
  const std::string from = vgs_pathname(old_name);
  if (is_pattern(from)) return move_all(matching_files(from), vgs_pathname("", new_name), replace);
  if (new_name.find_first_of("*?") != std::string::npos) return move_all({from}, vgs_pathname("", new_name), replace);
  return move(from, vgs_pathname(new_name), replace);
}

bool is_name(Value argument) { return argument.is_text() && !argument.is_empty(); }

}  // namespace

// FERASE(cFile): 0, or the system's error number. A wildcard that matches nothing is no failure.
DV_BUILTIN(ferase) {
  file_error = 0;
  if (!args.is_text(0)) return kFileCallFailed;
  const std::string path = vgs_pathname(args.text(0));
  const int error = (is_pattern(path) ? erase_matching(path) : platform::remove_file(path)).error();
  file_error = error;
  if (error == 0) return vgs_zero;
  vgs_rte(Err::command_not_found, format("ERASE: UNIX returned error %d  ", error));
  return error;
}

// FRENAME(cOld, cNew, [lReplace]): 0 or -1. A file called cNew is replaced only on request, and then in one step.
DV_BUILTIN(frename) {
  const TracedCall traced("frename");
  file_error = 0;
  if (!is_name(args[0]) || !is_name(args[1])) return kFileCallFailed;
  const Replace replace = args.truth_or(2, false) ? Replace::yes : Replace::no;
  const int error = rename_files(args[0].string(), args[1].string(), replace).error();
  file_error = error;
  if (error == 0) return 0;
  vgs_rte(Err::command_not_found, format("RENAME: Windows returned error %d;%s", error, vgsOsErrorText(error).c_str()));
  return kFileCallFailed;
}

}  // namespace dv
