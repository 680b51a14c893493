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

// The values of every record that the header counts.
std::vector<std::vector<std::string>> values_of(const DbfFile& table);

// Two expressions for a script program that open the table "t" exclusively and append ten records, and what those
// records hold.
inline const std::string kCreateTable =
    R"(DBCREATE("t", {{"NAME", "C", 8, 0}, {"N", "N", 5, 0}}) .AND. DBUSEAREA(.T., , "t", , .F.))";
inline const std::string kAppendTenRecords =
    R"(AEVAL(ARRAY(10), {|x, i| DBAPPEND(), FIELDPUT(1, "rec" + LTRIM(STR(i))), FIELDPUT(2, i)}) != NIL)";
std::vector<std::vector<std::string>> ten_records();

}  // namespace dv::test
