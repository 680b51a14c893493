// The runtime's low-level files, checked: whatever fails ends the program with a message that names the file.
#pragma once

#include <optional>

#include "app/statements.h"
#include "platform/file.h"

namespace dv::app {

class OutputFile;

// Opens a file for reading as FOPEN does, but a FIFO or a device in its place is refused at once: the open does not
// wait for a writer, and what it opened is what it looks at, so nothing can take the file's place in between. A file
// that cannot be opened so ends the program with a message that names it.
platform::File open_plain(const std::string& name);

class InputFile {
 public:
  InputFile(Statement where, std::string name);

  // From now on a read that fails erases `made` too, which holds what this file has given so far.
  void feeds(OutputFile& made) { made_ = &made; }

  struct Chunk {
    std::string_view text;  // as long as asked for, filled up with blanks; it lasts until the next read
    size_t bytes;           // how much of it the file had
  };
  Chunk read(Statement where, size_t size);
  void close(Statement where);
  int handle() const { return handle_; }
  // As the file was when it was first asked for: its size, and the permissions and group that a copy keeps to.
  const platform::Result<platform::FileInfo>& info() const;
  // In bytes, the same way.
  int64_t size() const;

 private:
  std::string name_;
  int handle_;
  OutputFile* made_ = nullptr;
  std::string chunk_;  // which every read reuses
  mutable std::optional<platform::Result<platform::FileInfo>> info_;
};

// One that cannot be completed is erased, so that no later run takes it for whole.
class OutputFile {
 public:
  OutputFile(Statement where, std::string name);
  // A copy is never more readable than what it copies, not even before its first byte: it is made for its owner alone,
  // then keeps the bits that the source has and a new file gets, and none for its group where that is not the
  // source's.
  OutputFile(Statement where, std::string name, const InputFile& source);

  void write(Statement where, std::string_view text);
  void close(Statement where);
  // Erases the file and ends the program with the message.
  [[noreturn]] void refuse(const std::string& message);
  void erase() const;

 private:
  [[noreturn]] void give_up();
  void limit_permissions_to(const InputFile& source, unsigned creation_mask);

  std::string name_;
  int handle_;
};

}  // namespace dv::app
