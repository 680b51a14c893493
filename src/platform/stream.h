// Buffered files and pipes, for text that is written or read a little at a time.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/process.h"

namespace dv::platform {

enum class StreamMode {
  read,     // "r"
  replace,  // "w+": created or emptied
  append,   // "a+": created, or kept and written at its end
};

// Owns its file, and the process behind it when it is a pipe. Calls on a closed Stream fail with EBADF.
class Stream {
 public:
  Stream() = default;
  Stream(Stream&& other) noexcept;
  Stream& operator=(Stream&& other) noexcept;
  ~Stream();

  // `regular_only` as for File::open.
  static Result<Stream> open(const std::string& path, StreamMode mode, bool regular_only = false);
  static Result<Stream> over(File file, StreamMode mode);
  // What is written becomes the command's standard input.
  static Result<Stream> pipe_to(Command command);

  bool is_open() const { return stream_ != nullptr; }
  Handle handle() const;
  // For the C library's formatted calls; null when closed. It stays this object's to close.
  std::FILE* c_stream() const { return stream_; }

  Status write(std::string_view text);
  // The next line without its LF or CR LF; none at the end of the file.
  std::optional<std::string> read_line();
  Status flush();

  // Fails when any earlier write was lost. A pipe waits for its command, and fails with EIO unless that exits with 0.
  Status close();

 private:
  std::FILE* stream_ = nullptr;
  Process process_;
};

// The file behind a stream of the C library; not open for null.
Handle handle_of(std::FILE* stream);

// Writes out the buffers of all streams, the standard ones included, and answers how many there are.
int flush_all_streams();

}  // namespace dv::platform
