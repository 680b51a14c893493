// Opening, creating and closing the files of a table. Work areas and field variables are the driver's.
#pragma once

#include <span>

#include "db/engine/table/state.h"

namespace dv {

struct OpenOptions {
  bool exclusive = false;
  bool read_only = false;
};

// Opens the table with its memo files, takes the use locks and checks the header. `name` has its extension. A failure
// leaves the state closed; it has been reported unless the table is missing or in use.
bool open_table_files(DbfIdxState& table, const std::string& name, OpenOptions options);

// Closes the files, and so gives up every lock. It writes nothing. False when the system reports a late write error.
bool close_table_files(DbfIdxState& table);

// Makes an empty table with its memo files, in place of one of that name that nobody uses. `driver` gives the
// extensions and reports the errors.
bool create_table_files(DbfIdxState& driver, const std::string& name, std::span<const DbfFieldDescriptor> fields,
                        unsigned permissions);

// The path with another extension.
std::string with_extension(std::string_view path, std::string_view extension);

// What error 414 tells of a table whose memo file of that extension is not open: both their names.
std::string missing_memo_file_text(const DbfIdxState& table, std::string_view extension);

}  // namespace dv
