// Table files read and written byte by byte, with none of the engine's code: an outside reader and a quick way to
// make a large table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dv::test {

struct DbfField {
  std::string name;
  char type = 'C';
  int length = 1;
};

struct DbfRecord {
  bool deleted = false;
  std::vector<std::string> values;  // as stored, blanks and all
};

struct DbfFile {
  uint32_t counted = 0;  // the record count of the header
  std::vector<DbfField> fields;
  std::vector<DbfRecord> records;  // as many as the header counts
  std::string problem;             // empty for a whole table: the file holds every record the header counts
};

// Nothing when there is no such file.
std::optional<DbfFile> read_dbf(const std::string& path);

// A table of these fields and records, the deleted ones marked.
void write_dbf(const std::string& path, const std::vector<DbfField>& fields, const std::vector<DbfRecord>& records);

}  // namespace dv::test
