// A fast layer in front of the messages `append` and `quickfieldput`, for a command that appends record after record
// and fills C fields of each from a record of its own, as APPEND FROM a text file does.
//
// Where nothing of a program can run or see anything between the records, each record is appended and filled by the
// steps that the messages take, without the messages, their tasks and their checks. That is a table of the common
// driver itself (see direct.h) that is exclusive, has no index and gathers its writes, where no BLOCKSTART or
// BLOCKDONE is set and nobody follows the names of the tasks, where DBWRITE ISO is off and no append is committed on
// its own, and whose fields take their texts whole, with no conversion. A record whose append would write the file or
// go beyond the table's room goes the messages' way, as every record of any other table does: an error can run code.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "db/drivers/area/field_variable.h"
#include "db/engine/table/state.h"

namespace dv {

class [[nodiscard]] DirectAppends : Pinned {
 public:
  // Where a field's text is in the command's record.
  struct Place {
    size_t offset = 0;
    size_t width = 0;
  };

  // Each field takes the text at its place. The layer stands aside unless all of them are the area's table's own.
  DirectAppends(const WorkArea* area, std::span<const BoundField> fields, std::span<const Place> places);

  // False when it stands aside for every record.
  bool is_in_front() const { return table_ != nullptr; }
  // Whether the next record goes this way. The caller lets no code of a program run between two that do.
  bool takes_next();
  // `append`, then `quickfieldput` of each field with its text in `record`, which is blank from `blanks_from` on.
  void append(std::string_view record, size_t blanks_from);

 private:
  struct Copy {
    size_t field;  // from 0
    Place from;
  };

  bool fills(const DbfIdxState& table, const DVvar* field, const Place& from);

  DbfIdxState* table_ = nullptr;  // null while the layer stands aside
  std::vector<Copy> copies_;
  uint32_t appends_left_ = 0;  // that are known to write no file, as long as only this layer appends
  bool follows_own_ = false;   // the pending change is of the record that this layer appended last
};

}  // namespace dv
