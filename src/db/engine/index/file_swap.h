// How a built index comes to stand under its name, so that a kill at any moment leaves there the old index whole, the
// new one whole, or a file that asks for a rebuild (IndexFile::start_afresh):
//
//   beside an old file   the new one is made with no name in the old one's folder, filled, put on the disk, given a
//   name
//                        there and renamed over the old one, with the syncs and the note of a table's replacement
//                        (pack/replacement.h); the next open of the index finishes what a kill left of the renames;
//   where there is none  the new one is made with no name and given the name once it is complete;
//   over the old file    see `must_build_in_place`: the file is built over where it is, marked from the start to the
//   end.
#pragma once

#include <optional>

#include "db/engine/index/index_file.h"
#include "db/engine/pack/replacement.h"

namespace dv {

// Whether the file under an index's name must be built over where it is, since others may have it open, who would go
// on with the old file after a rename: the other users of a `shared` table, and other work areas of this process.
bool must_build_in_place(const DataFile& file, bool shared);

class IndexSwap {
 public:
  // Beside `old`, the file under the index's name, which stays open until `install`.
  explicit IndexSwap(const DataFile& old) : old_(&old), path_(old.path()) {}
  // At `path`, where there is no file.
  explicit IndexSwap(std::string path) : path_(std::move(path)) {}

  // Makes the new file, empty, the file of `built`. A file system that has no files without names gets one under the
  // name at once, which the build then marks. False after a failure, which has been reported unless the folder of an
  // old file takes no new ones: then the old one can still be built over.
  bool create(IndexFile& built);
  bool folder_refuses() const { return folder_refuses_; }
  // Puts `built`, complete, under the name, with the lock of an exclusive index when `lock`. False after a failure,
  // which has been reported: then there is the old file, or none, under the name.
  bool install(IndexFile& built, bool lock);

 private:
  bool report_rename(const Replacement::Failure& failure) const;

  const DataFile* old_ = nullptr;
  std::string path_;
  std::optional<Replacement> replacement_;
  bool named_ = false;  // the new file has the name already
  bool folder_refuses_ = false;
};

}  // namespace dv
