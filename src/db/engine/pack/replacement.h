// Puts new files in the place of a table's, so that no failure and no kill loses the table.
//
// A table alone is replaced by one rename. With memo files it takes several, in this order:
//
//   t.dbf -> oldN.dbf   t.dbt -> oldN.dbt   newN.dbt -> t.dbt   newN.dbf -> t.dbf   then oldN.* are removed
//
// Between the first and the last there is no t.dbf, so a mixed pair never opens; and at every moment one of t.*, oldN.*
// and newN.* is a complete set. A failure walks the same steps back. The new files are on the disk before the first
// step, and both table files are locked throughout.
#pragma once

#include <string>
#include <vector>

#include "db/engine/file/data_file.h"
#include "db/engine/pack/swap_note.h"

namespace dv {

// Removes the new files when it goes, unless they are in place or are the only complete set.
class Replacement {
 public:
  // A file of the table, and the object that is to hold the new one. The table file comes first.
  struct Member {
    const DataFile* live;
    DataFile* fresh;
    const char* extension;
  };

  // What went wrong with which file.
  struct Failure {
    std::string from, to;
    int error = 0;
  };

  explicit Replacement(std::vector<Member> members);
  Replacement(const Replacement&) = delete;
  ~Replacement();

  // The steps, in order. After one that answers false, `failure` says why.
  // Makes the new files, empty, in `work_folder` (without a name there) or, when that is empty, beside the old ones.
  bool create(const std::string& work_folder);
  // Brings them beside the old ones, copying where that is another device, and puts them on the disk.
  bool stage();
  bool install();

  const Failure& failure() const { return failure_; }

 private:
  struct File : Member {
    std::string target;  // symbolic links resolved
    std::string beside, aside;
    unsigned permissions = 0;
  };
  bool fail(std::string from, std::string to, int error);
  bool find_targets();
  bool name_files(const std::string& tag);
  bool note_files();
  bool create_at(File& file, const std::string& path);
  bool create_in_work_folder(File& file, const std::string& work_folder, const std::string& tag);
  bool bring_beside(File& file);
  std::vector<SwapNote::Rename> renames() const;
  bool exchange_sets(const std::vector<SwapNote::Rename>& moves);
  void keep_all();

  std::vector<File> files_;
  std::vector<std::string> leftovers_;
  SwapNote note_;
  bool settled_ = true;  // the table's files are old or new, all under their names
  Failure failure_;
};

// "Could not rename;<from> to <to>;error code = <error> (<its text>)"
std::string describe_rename(const Replacement::Failure& failure);

}  // namespace dv
