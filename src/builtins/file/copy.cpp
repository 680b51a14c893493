#include "builtins/file/copy.h"

#include <algorithm>

#include "builtins/file/file_error.h"
#include "core/file/names.h"
#include "core/file/open.h"
#include "core/file/wildcard.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "platform/filesystem.h"
#include "platform/print_queue.h"

namespace dv {
namespace {

using platform::CopyMode;
using platform::Status;

// What DOSERROR() says after a copy.
enum CopyVerdict : int { kCopied = 0, kBadWildcard = 1, kNoSource = 2, kCopyFailed = 5, kSameFile = 17 };

struct Outcome {
  CopyVerdict verdict = kCopied;
  int error = 0;  // for FERROR()
};

constexpr Outcome kRefusedAsSameFile{kSameFile, kFileErrorSameFile};

bool is_same_file(const std::string& a, const std::string& b) {
  const auto first = platform::file_info(a);
  const auto second = platform::file_info(b);
  return first && second && first->id == second->id;
}

Status send_to_device(platform::Handle source, const std::string& device) {
  const auto contents = source.read_to_end();
  if (!contents) return contents.status();
  auto stream = platform::open_device(device);
  if (!stream) return stream.status();
  (void)stream->write(*contents);  // closing reports what was lost
  return stream->close();
}

// `target` is a path, or a device name in upper case.
Outcome copy_one(std::string source, const std::string& target, CopyMode mode) {
  const auto file = open_path(source);
  if (!file) return {kNoSource, file.error()};
  const Status status =
      platform::is_device_name(target) ? send_to_device(*file, target) : platform::copy_file(source, target, mode);
  if (status.error() == EEXIST) return kRefusedAsSameFile;
  return {status ? kCopied : kCopyFailed, status.error()};
}

// Into a directory the files go one by one; any other target receives them all, one after the other.
Outcome copy_all(const std::vector<std::string>& sources, const std::string& target, CopyMode mode) {
  if (sources.empty()) return {kNoSource, ENOENT};
  if (std::ranges::any_of(sources, [&](const std::string& source) { return is_same_file(source, target); })) {
    return kRefusedAsSameFile;
  }
  const bool into_directory = platform::is_folder(target);
  for (const std::string& source : sources) {
    const std::string to = into_directory ? platform::join_path(target, platform::split_path(source).name) : target;
    if (const Outcome outcome = copy_one(source, to, mode); outcome.verdict != kCopied) return outcome;
    if (!into_directory) mode = CopyMode::append;
  }
  return {};
}

Outcome copy_files(const std::string& source, const std::string& target, CopyMode mode) {
  if (equal_ignoring_case(vgs_fnm2ux(source), vgs_fnm2ux(target))) return kRefusedAsSameFile;
  if (source.find('[') != std::string::npos || has_wildcard(target)) return {kBadWildcard, kFileErrorBadName};

  const std::string device = upper_case(trimmed(target));
  const bool to_device = platform::is_device_name(device);
  if (has_wildcard(source)) {
    return copy_all(matching_files(vgs_drivesubst(source), LetterCase::ignored),
                    to_device ? device : vgs_drivesubst(target), mode);
  }
  return copy_one(vgs_pathname(source), to_device ? device : vgs_pathname(target), mode);
}

}  // namespace

bool copy_files_to(const std::vector<std::string>& sources, std::string_view target) {
  const std::string device = upper_case(trimmed(target));
  const std::string destination = platform::is_device_name(device) ? device : vgs_drivesubst(target);
  return copy_all(sources, destination, CopyMode::replace).verdict == kCopied;
}

// __COPYFILE(cSource, cTarget, [lAppend]): COPY FILE; 0 or -1. A target such as "PRN:" prints the file.
DV_BUILTIN(__copyfile) {
  if (!args.is_text(0) || !args.is_text(1)) return kFileCallFailed;
  const CopyMode mode = args.truth_or(2, false) ? CopyMode::append : CopyMode::replace;
  const Outcome outcome = copy_files(args[0].string(), args[1].string(), mode);
  file_error = outcome.error;
  vgsRuntimeStatus.os_error = outcome.verdict;
  if (outcome.verdict == kCopied) return vgs_zero;
  if (outcome.verdict == kNoSource || outcome.verdict == kCopyFailed) {
    vgs_rte(Err::command_not_found, format("COPY FILE: Windows returned error %d  ", outcome.error));
  }
  return kFileCallFailed;
}

}  // namespace dv
