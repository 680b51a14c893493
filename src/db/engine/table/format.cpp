#include "db/engine/table/format.h"

#include "core/bytes.h"
#include "core/text/text.h"
#include "platform/clock.h"

namespace dv {
namespace {

enum PrefixOffset { kFlags = 0, kYear, kMonth, kDay, kCount, kHeaderLength = 8, kRecordLength = 10, kCounter = 31 };
enum DescriptorOffset { kName = 0, kType = 11, kLength = 16, kDecimals = 17 };

constexpr int kFirstYear = 1900;

struct TypeFacts {
  FieldType type;
  uint8_t fixed_width;
  uint8_t table_flag;
};

constexpr TypeFacts kTypes[] = {
    {FieldType::character, 0, 0},
    {FieldType::numeric, 0, 0},
    {FieldType::floating, 0, 0},
    {FieldType::date, 8, 0},
    {FieldType::logical, 1, 0},
    {FieldType::memo, 10, kHasDbt},
    {FieldType::variable, 10, kHasDbv},
    {FieldType::binary16, 2, kHasBinaryFields},
    {FieldType::binary32, 4, kHasBinaryFields},
    {FieldType::binary_double, 8, kHasBinaryFields},
};

const TypeFacts* facts_of(FieldType type) {
  for (const TypeFacts& facts : kTypes) {
    if (facts.type == type) return &facts;
  }
  return nullptr;
}

std::string encode(const DbfFieldDescriptor& field) {
  std::string bytes(kDescriptorSize, '\0');
  field.name().copy(bytes.data() + kName, kMaxFieldName);
  bytes[kType] = letter(field.type);
  store_le(&bytes[kLength], field.length_byte);
  store_le(&bytes[kDecimals], field.decimals_byte);
  return bytes;
}

DbfFieldDescriptor decode(std::string_view bytes) {
  DbfFieldDescriptor field{.type = static_cast<FieldType>(bytes[kType]),
                           .length_byte = load_le<uint8_t>(&bytes[kLength]),
                           .decimals_byte = load_le<uint8_t>(&bytes[kDecimals])};
  until_nul(bytes.substr(kName)).copy(field.stored_name, kMaxFieldName);
  return field;
}

}  // namespace

bool is_known(FieldType type) { return facts_of(type) != nullptr; }
size_t fixed_width(FieldType type) { return is_known(type) ? facts_of(type)->fixed_width : 0; }

DbfHeader DbfHeader::describing(std::span<const DbfFieldDescriptor> fields) {
  DbfHeader header;
  std::string& bytes = header.bytes_;
  uint8_t flags = kPlainTable;
  size_t record_length = 1;
  for (const DbfFieldDescriptor& field : fields) {
    bytes += encode(field);
    flags |= facts_of(field.type)->table_flag;
    record_length += field.width();
  }
  bytes += kEndOfDescriptors;
  store_le(&bytes[kFlags], flags);
  store_le(&bytes[kHeaderLength], static_cast<uint16_t>(bytes.size()));
  store_le(&bytes[kRecordLength], static_cast<uint16_t>(record_length));
  header.reset();
  return header;
}

uint8_t DbfHeader::flags() const { return load_le<uint8_t>(&bytes_[kFlags]); }
uint32_t DbfHeader::record_count() const { return load_le<uint32_t>(&bytes_[kCount]); }
uint16_t DbfHeader::header_length() const { return load_le<uint16_t>(&bytes_[kHeaderLength]); }
uint16_t DbfHeader::record_length() const { return load_le<uint16_t>(&bytes_[kRecordLength]); }
uint8_t DbfHeader::write_counter() const { return load_le<uint8_t>(&bytes_[kCounter]); }

DMY DbfHeader::last_update() const {
  return {.day = load_le<uint8_t>(&bytes_[kDay]),
          .month = load_le<uint8_t>(&bytes_[kMonth]),
          .year = load_le<uint8_t>(&bytes_[kYear]) + kFirstYear};
}

void DbfHeader::stamp(uint32_t record_count) {
  const platform::LocalTime now = platform::local_time();
  store_le(&bytes_[kYear], static_cast<uint8_t>(now.year - kFirstYear));
  store_le(&bytes_[kMonth], static_cast<uint8_t>(now.month));
  store_le(&bytes_[kDay], static_cast<uint8_t>(now.day));
  store_le(&bytes_[kCount], record_count);
}

// A counter that wraps steps over 0 and 1, which stand for "unknown" and "new".
void DbfHeader::advance_write_counter(uint8_t increments) {
  constexpr int kReservedValues = 2;
  const auto sum = static_cast<uint8_t>(write_counter() + increments);
  store_le(&bytes_[kCounter], static_cast<uint8_t>(sum <= increments ? sum + kReservedValues : sum));
}

void DbfHeader::reset() {
  stamp(0);
  bytes_[kCounter] = 1;
}

std::optional<std::vector<DbfFieldDescriptor>> DbfHeader::fields(bool foreign) const {
  std::vector<DbfFieldDescriptor> found;
  size_t offset = 1;
  std::string_view rest = bytes().substr(kPrefixSize);
  for (; rest.size() >= kDescriptorSize && rest[0] != kEndOfDescriptors; rest.remove_prefix(kDescriptorSize)) {
    DbfFieldDescriptor field = decode(rest);
    const size_t required = !foreign || is_reachable_in_foreign_table(field.type) ? fixed_width(field.type) : 0;
    if (required != 0 && field.width() != required) return std::nullopt;
    field.offset = static_cast<uint16_t>(offset);
    offset += field.width();
    found.push_back(field);
  }
  if (offset > record_length()) return std::nullopt;
  return found;
}

}  // namespace dv
