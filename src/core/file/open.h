// Opening, creating, closing and erasing files by the names that programs write. Whatever raises an i/o error here also
// answers its failure once the error block has returned.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/stream.h"

namespace dv {

// Switch one off for a while with a ScopedValue.
inline bool report_close_errors = true;
inline bool report_create_errors = true;

// The open modes as programs number them: 0 read, 1 write, 2 both.
constexpr std::optional<platform::Access> access_for_mode(int mode) {
  if (mode < 0 || mode > static_cast<int>(platform::Access::read_write)) return std::nullopt;
  return static_cast<platform::Access>(mode);
}

// Opens a path that is already translated. A file that is missing, and is wanted for reading rather than to be made,
// may be spelled in another case, provided that only one file is; `path` then becomes that spelling.
platform::Result<platform::File> open_path(std::string& path, const platform::OpenMode& mode = {},
                                           platform::FileId* identity = nullptr);

// Translates the name and opens it: no SET DEFAULT, no search, no error raised.
platform::Result<platform::File> open_fil(std::string_view name, const platform::OpenMode& mode = {});

struct SearchOptions {
  bool terminal_file = false;  // also look in SCRMAP, DVTERMINFO, TERMINFO and the install directory
  bool report = false;         // raise 101 when nothing opens
};

struct FoundFile {
  platform::File file;  // not open after a failure
  std::string path;     // absolute; after a failure, the last one tried
  platform::FileId id;  // as the open learnt it; all zero when it could not tell
  int error = 0;

  explicit operator bool() const { return file.is_open(); }
};

// Looks under SET DEFAULT and then along SET PATH; and again with the name translations switched off one by one. A name
// with a directory part, and a file that is to be created or emptied, get one try.
FoundFile open_fil_search(std::string_view name, const platform::OpenMode& mode = {}, SearchOptions options = {});

// Creates or empties the file at vgs_pathname(name), for reading and writing. Raises 105.
platform::Result<platform::File> create_fil(std::string_view name,
                                            unsigned permissions = platform::kDefaultPermissions);

// That error, about the path that `name` stands for.
void report_create_error(const std::string& path, const std::string& name, int error);

// Raises 102.
platform::Status close_fil(platform::File file);

// Removes the file at vgs_pathname(name). Raises 106.
platform::Status erase_fil(std::string_view name);

// The error of a failed open of `path`, which a program asked for as `name`: 101, or 103 for a file that is there but
// is no plain file.
void report_open_error(const std::string& path, const std::string& name, platform::Access access, int error);

// What a file opened by name may be. A FIFO or a device is refused at once, with 103, where only a plain file will do.
enum class FileKinds { any, plain_only };

// Opens vgs_pathname(name), and for reading goes on along SET PATH. Writing to a device name ("PRN:") prints. After a
// failure it raises 101 and answers a closed stream.
platform::Stream fopen_fil(std::string_view name, platform::StreamMode mode, FileKinds kinds = FileKinds::any);
inline platform::Status fclose_fil(platform::Stream& stream) { return stream.close(); }

}  // namespace dv
