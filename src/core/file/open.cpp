#include "core/file/open.h"

#include <algorithm>
#include <vector>

#include "core/error/raise.h"
#include "core/file/names.h"
#include "core/file/transfer.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "core/trace/trace.h"
#include "platform/filesystem.h"
#include "platform/print_queue.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::Access;
using platform::File;
using platform::OpenMode;
using platform::Result;
using platform::Status;

// Searching and ignoring case are ways to find a file. They must never pick one to overwrite.
bool wants_existing_contents(const OpenMode& mode) { return !mode.create && !mode.truncate; }

// ---- The reasons given in error messages ----

struct ErrorWording {
  int error;
  const char* when_opening;
  const char* when_creating;
};

constexpr ErrorWording kErrorWordings[] = {
    {ENOENT, "Path or file name not found;", "Path name not found"},
    {EMFILE, "Too many open files;", "Too many open files"},
    {EACCES, "Permission denied;", "Permission denied"},
    {EFBIG, "LargeFile failure", "LargeFile failure"},
};

std::string error_wording(int error, const char* ErrorWording::*occasion) {
  const ErrorWording* found = std::ranges::find(kErrorWordings, error, &ErrorWording::error);
  return found == std::end(kErrorWordings) ? platform::error_text(error) : found->*occasion;
}

std::optional<std::string> availability(const std::string& path) {
  constexpr const char* kByOwnerBits[] = {"n/a", "write-only", "read-only", "read/write"};
  constexpr int kOwnerWriteBit = 7;  // the read bit is the next one up
  const auto info = platform::file_info(path);
  if (!info) return std::nullopt;
  return std::string("File available, attrib = ") + kByOwnerBits[info->mode >> kOwnerWriteBit & 0b11];
}

}  // namespace

void report_open_error(const std::string& path, const std::string& name, Access access, int error) {
  const std::optional<std::string> available = availability(path);
  std::string reason = error_wording(error, &ErrorWording::when_opening);
  if (!reason.ends_with(';')) reason += ';';  // the system's own texts have no separator of their own
  reason +=
      available ? *available + ", required = " + (access == Access::read_write ? "r/w" : "read") : "File not available";
  // A FIFO or a device is there, and can be read, but is no file of the kind asked for.
  vgs_rte_io(error == platform::kNotRegularFile ? Err::file_read : Err::file_open,
             format("Open error for '%s';(requested '%s');%s", path.c_str(), name.c_str(), reason.c_str()));
}

namespace {

// ---- Searching ----

// Which of the name translations stay as the program set them. The others are switched off.
struct NameVariant {
  bool file_case;
  bool path_case;
  bool short_name;
};

constexpr NameVariant kNameVariants[] = {
    {true, true, true},  {false, false, true}, {true, false, true},
    {false, true, true}, {true, true, false},  {false, false, false},
};

Switches switches_for(NameVariant variant) {
  Switches reduced = switches;
  if (!variant.file_case) reduced[Switch::lowerfiles] = reduced[Switch::upperfiles] = 0;
  if (!variant.path_case) reduced[Switch::pathlower] = reduced[Switch::pathupper] = 0;
  if (!variant.short_name) reduced[Switch::shortname] = 0;
  return reduced;
}

std::vector<std::string> terminal_directories() {
  std::vector<std::string> directories;
  for (const char* variable : {"SCRMAP", "DVTERMINFO", "TERMINFO"}) {
    if (auto directory = platform::get_env(variable)) directories.push_back(std::move(*directory));
  }
  return directories;
}

std::optional<std::string> installed_terminal_file(const std::string& name) {
  if (install_directory.empty()) return std::nullopt;
  return platform::join_path(vgs_drivesubst(install_directory), "terminfo/" + name);
}

// Every path that the search may try, in order and each once.
std::vector<std::string> paths_to_try(const std::string& name, const OpenMode& mode, bool terminal_file) {
  const std::string translated = vgs_pathname("", name);
  if (translated.empty() || has_directory(translated)) return {translated};
  if (!wants_existing_contents(mode)) return {vgs_pathname(name)};

  const auto directories = terminal_file ? terminal_directories() : std::vector<std::string>();
  const auto installed = terminal_file ? installed_terminal_file(name) : std::nullopt;
  std::vector<std::string> paths;
  const auto add = [&](const std::string& path) {
    if (std::ranges::find(paths, path) == paths.end()) paths.push_back(path);
  };
  for (const NameVariant variant : kNameVariants) {
    const ScopedValue reduced(switches, switches_for(variant));
    std::ranges::for_each(search_candidates(name, directories), add);
    if (installed) add(*installed);
  }
  return paths;
}

// `path` becomes the path of a file that is there but refused.
Result<platform::Stream> open_stream(const std::string& name, platform::StreamMode mode, FileKinds kinds,
                                     std::string& path) {
  const bool plain_only = kinds == FileKinds::plain_only;
  if (mode != platform::StreamMode::read) {
    if (platform::is_device_name(name)) return platform::open_device(name);
    path = vgs_pathname(name);
    return platform::Stream::open(path, mode, plain_only);
  }
  for (std::string& candidate : search_candidates(name)) {
    auto file = open_path(candidate, {.regular_only = plain_only});
    if (file) return platform::Stream::over(std::move(*file), mode);
    if (file.error() == platform::kNotRegularFile) {
      path = std::move(candidate);
      return file.status();
    }
  }
  return Status(ENOENT);
}

}  // namespace

Result<File> open_path(std::string& path, const OpenMode& mode, platform::FileId* identity) {
  if (mode.create && platform::is_device_name(platform::split_path(path).name)) return Status(ENODEV);
  auto file = File::open(path, mode, identity);
  if (file.error() != ENOENT || mode.access == Access::write || !wants_existing_contents(mode)) return file;
  std::optional<std::string> spelling = platform::find_other_spelling(path);
  if (!spelling) return file;
  path = std::move(*spelling);
  return File::open(path, mode, identity);
}

Result<File> open_fil(std::string_view name, const OpenMode& mode) {
  const std::string requested(name);
  std::string path = vgs_fnm2ux(requested);
  auto file = open_path(path, mode);
  DV_TRACE(kTraceFiles, "fiio/%d open_fil(%s, %d | %d, %u) -> open(%s,...) = %d \n", __LINE__, requested.c_str(),
           platform::open_flags(mode), 0, mode.permissions, path.c_str(), file ? file->descriptor() : -1);
  return file;
}

FoundFile open_fil_search(std::string_view name, const OpenMode& mode, SearchOptions options) {
  const std::string requested(name);
  FoundFile found;
  for (std::string& path : paths_to_try(requested, mode, options.terminal_file)) {
    platform::FileId id;
    auto file = open_path(path, mode, &id);
    found = {.path = path, .id = id, .error = file.error()};
    if (!file) continue;
    found.file = std::move(*file);
    break;
  }
  if (!found && options.report) report_open_error(found.path, requested, mode.access, found.error);
  found.path = vgs_abspath(found.path);
  return found;
}

void report_create_error(const std::string& path, const std::string& name, int error) {
  std::string reason = error_wording(error, &ErrorWording::when_creating);
  if (const auto available = availability(path)) reason += ";" + *available;
  vgs_rte_io(Err::file_create,
             format("Create error for '%s';(requested '%s');%s", path.c_str(), name.c_str(), reason.c_str()));
}

Result<File> create_fil(std::string_view name, unsigned permissions) {
  const std::string requested(name);
  std::string path = vgs_pathname(requested);
  auto file =
      open_path(path, {.access = Access::read_write, .create = true, .truncate = true, .permissions = permissions});
  if (!file && report_create_errors) report_create_error(path, requested, file.error());
  return file;
}

Status close_fil(File file) {
  const int descriptor = file.descriptor();
  const Status status = file.is_open() ? file.close() : Status(EBADF);
  if (!status && report_close_errors) vgs_rte_io(Err::file_close, format("Close error (for %d)  ", descriptor));
  return status;
}

Status erase_fil(std::string_view name) {
  const Status status = platform::remove_file(vgs_pathname(name));
  if (!status) vgs_rte_io(Err::file_erase, "Erase error");
  return status;
}

platform::Stream fopen_fil(std::string_view name, platform::StreamMode mode, FileKinds kinds) {
  const std::string requested(name);
  std::string path;
  auto stream = open_stream(requested, mode, kinds, path);
  if (stream) return std::move(*stream);
  if (stream.error() == platform::kNotRegularFile) {
    const Access access = mode == platform::StreamMode::read ? Access::read : Access::read_write;
    report_open_error(vgs_abspath(path), requested, access, stream.error());
  } else {
    vgs_rte_io(Err::file_open, format("file '%s'", requested.c_str()));
  }
  return {};
}

}  // namespace dv
