// The note that a PACK or ZAP keeps beside a table while it replaces the table's files, so that whoever comes after a
// process that died half-way finds the old table or the new one whole, and none of the files that it had made.
//
// The note is `<table file>.swap`, a text of lines that are only ever appended:
//
//   made <path>              a file that the replacement may have made, removed at the end unless it was moved
//   aside <path>             where an old file goes while the new one takes its name, removed at the end
//   move <from>\t<to>        a rename that fails when the target is taken, in the order in which they are made
//   replace <from>\t<to>     a rename that replaces its target
//   swap                     ends the list of renames, which may have begun once this line is on the disk
//   done                     the renames are all made: what is aside may go
//   back                     the renames were all undone: the new files may go
//
// Every path is that of a file in the table's folder: the folder's path, with its links resolved, and the file's name.
//
// The process that writes the note holds an exclusive lock on it for as long as it lives, so a note that can be locked
// was left by a process that died. Its renames are then finished. Which of them were made shows from the files that
// are there, as every point of the way there or back leaves its own set; the rest are made, which reaches the new
// set, complete since it was put on the disk before the list was ended, and the note then says done. Files that match
// no point are left alone, and so is the note, and so is a note that names other files than a replacement of this
// table makes, or in another order, or anything outside the table's folder, or renames a link, or would remove a
// folder, or is far longer than a replacement writes, or has other names. Nothing is removed before the line that
// allows it is on the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/lock.h"

namespace dv {

class SwapNote {
 public:
  struct Rename {
    std::string from, to;
    bool replaces = false;
  };

  static std::string path_for(const std::string& table_path) { return table_path + ".swap"; }

  SwapNote() = default;
  SwapNote(SwapNote&&) = default;
  SwapNote& operator=(SwapNote&&) = default;

  // Makes the note and locks it. Fails with EEXIST while there is one.
  platform::Status start(const std::string& table_path);
  bool is_open() const { return file_.is_open(); }

  platform::Status made(const std::string& path) { return add("made " + path); }
  platform::Status aside(const std::string& path) { return add("aside " + path); }
  // The renames and the line that ends them. `durable`: put on the disk together with the note's name, which a swap
  // of several renames needs.
  platform::Status swap(const std::vector<Rename>& renames, bool durable);
  enum class Outcome { done, back };
  platform::Status settle(Outcome outcome, bool durable);

  // Removes the note once the table is whole under its name and nothing else is left.
  platform::Status finish();

 private:
  platform::Status add(std::string_view line);

  std::string path_;
  platform::File file_;
};

// What became of a note that was found beside a table.
struct Recovery {
  enum class Outcome {
    clear,    // there was none, or what it describes is finished
    at_work,  // its writer holds it
    held,     // its writer, or somebody else, held it for longer than SET LOCK WAIT allows
    refused,  // it is no plain file, names other files than a replacement of the table makes, or they match no step
    failed,   // the disk refused a step
  };
  Outcome outcome = Outcome::clear;
  std::string note;    // its path
  std::string reason;  // of a refusal

  explicit operator bool() const { return outcome == Outcome::clear; }
};

// Finishes what a process that died left beside the table at `table_path`, as the note describes. A note that names
// any file by a path other than its bare name or its name in the table's folder, or through a link, is refused, and so
// is one that is itself a link. With Wait::yes, a writer at work is waited for as long as SET LOCK WAIT allows.
Recovery recover_swap(const std::string& table_path, platform::Wait wait = platform::Wait::no);

// The same in two steps, for a caller that looks more than once: where the note of the table at `table_path` would be
// (beside the file that the name leads to, links followed), and the recovery of a table at such a path.
std::string real_table_path(const std::string& table_path);
Recovery recover_swap_at_real_path(const std::string& real_path, platform::Wait wait = platform::Wait::no);

}  // namespace dv
