// Building index files. The records are read and their keys sorted before the file is touched, and page 0 is written
// last, so a build that is cut short leaves the old index or a file that is none. The caller holds the internal lock.
#pragma once

#include "db/engine/index/order.h"

namespace dv {

struct NewIndex {
  std::string file_name, key_text;
  Value key_block;  // NIL: the text is compiled
  bool unique = false;
  bool keep = false;  // takes the records along the controlling order, from the current one
};

// The key's type and length are those that it has for the current record. Answers the path of the closed file. After a
// failure, which has been reported unless it was an abort, it answers nothing and has removed the file.
std::optional<std::string> diIdxCreate(DbfIdxState& table, const NewIndex& index, OrderCondition condition);

// Builds an open index anew, with its own FOR condition. When the keys cannot be had, it is left empty.
bool diIdxReindex(IndexDescriptor& order, OrderCondition condition);

}  // namespace dv
