#include "support/dbf_file.h"

#include <numeric>

#include "support/files.h"

namespace dv::test {
namespace {

constexpr std::size_t kPrologue = 32, kFieldDescriptor = 32, kNameWidth = 11;
constexpr char kFieldsEnd = '\x0D', kFileEnd = '\x1A', kDeletedMark = '*';

uint32_t little_endian(const std::string& bytes, std::size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void append_little_endian(std::string& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

std::optional<DbfFile> read_dbf(const std::string& path) {
  if (!file_exists(path)) return std::nullopt;
  const std::string bytes = read_file(path);
  DbfFile table;
  if (bytes.size() < kPrologue) return table.problem = "no header", table;
  table.counted = little_endian(bytes, 4, 4);
  const std::size_t header = little_endian(bytes, 8, 2), width = little_endian(bytes, 10, 2);
  for (std::size_t at = kPrologue; at + kFieldDescriptor <= header && bytes[at] != kFieldsEnd; at += kFieldDescriptor) {
    const std::string name = bytes.substr(at, kNameWidth);
    table.fields.push_back(
        {name.substr(0, name.find('\0')), bytes[at + 11], static_cast<unsigned char>(bytes[at + 16])});
  }
  if (bytes.size() < header + std::size_t{table.counted} * width) {
    return table.problem = "the file ends before the records that the header counts", table;
  }
  for (std::size_t at = header; table.records.size() < table.counted; at += width) {
    DbfRecord& record = table.records.emplace_back(DbfRecord{bytes[at] == kDeletedMark});
    std::size_t offset = at + 1;
    for (const DbfField& field : table.fields) {
      record.values.push_back(bytes.substr(offset, field.length));
      offset += field.length;
    }
  }
  return table;
}

void write_dbf(const std::string& path, const std::vector<DbfField>& fields, const std::vector<DbfRecord>& records) {
  const int width =
      std::accumulate(fields.begin(), fields.end(), 1, [](int sum, const DbfField& f) { return sum + f.length; });
  std::string bytes{'\x03', 126, 1, 1};
  append_little_endian(bytes, records.size(), 4);
  append_little_endian(bytes, kPrologue + kFieldDescriptor * fields.size() + 1, 2);
  append_little_endian(bytes, width, 2);
  bytes.resize(kPrologue, '\0');
  for (const DbfField& field : fields) {
    std::string descriptor = field.name;
    descriptor.resize(kNameWidth, '\0');
    descriptor += field.type;
    descriptor.append(4, '\0');
    descriptor += static_cast<char>(field.length);
    descriptor.resize(kFieldDescriptor, '\0');
    bytes += descriptor;
  }
  bytes += kFieldsEnd;
  for (const DbfRecord& record : records) {
    bytes += record.deleted ? kDeletedMark : ' ';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string value = record.values[i];
      value.resize(fields[i].length, ' ');
      bytes += value;
    }
  }
  bytes += kFileEnd;
  write_file(path, bytes);
}

std::vector<std::vector<std::string>> values_of(const DbfFile& table) {
  std::vector<std::vector<std::string>> values;
  for (const DbfRecord& record : table.records) values.push_back(record.values);
  return values;
}

std::vector<std::vector<std::string>> ten_records() {
  std::vector<std::vector<std::string>> records;
  for (int i = 1; i <= 10; ++i) {
    const std::string number = std::to_string(i);
    records.push_back(
        {"rec" + number + std::string(5 - number.size(), ' '), std::string(5 - number.size(), ' ') + number});
  }
  return records;
}

}  // namespace dv::test
