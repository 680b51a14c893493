// Structure arrays: {{cName, cType, nLength, nDecimals}, ...}.
#include <algorithm>

#include "core/bytes.h"
#include "core/file/names.h"
#include "core/text/text.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/structure_entry.h"
#include "db/engine/table/open.h"

namespace dv {
namespace {

constexpr const char* kOperation = "CreateDB()";
constexpr int kMaxNumberWidth = 20, kMaxDecimals = 18;
constexpr int64_t kWidthsPerDecimal = 256;

// One element of a structure array, as the program gave it.
struct FieldRequest {
  std::string name, type_text;
  int length, decimals;

  FieldType type() const { return static_cast<FieldType>(ascii_upper(type_text[0])); }
};

// Checks a structure field by field, and stops at the first error.
class StructureReader {
 public:
  explicit StructureReader(DbfIdxState& driver) : driver_(driver) {}

  bool add(Value entry) {
    ++number_;
    if (!is_well_formed(entry)) return false;
    const FieldRequest request{std::string(trimmed(until_nul(entry[kFieldName].text()))), entry[kFieldType].string(),
                               entry[kFieldLength].integer(), entry[kFieldDecimals].integer()};
    DbfFieldDescriptor field;
    if (!take_name(request, field) || !take_size(request, field)) return false;
    record_size_ += field.width();
    if (record_size_ > kMaxRecordSize) return refuse(Err::illegal_value, "record size exceeds 64Kb");
    if (fields_.size() == kMaxFields) return refuse(Err::illegal_value, format("more than %zu fields", kMaxFields));
    fields_.push_back(field);
    return true;
  }

  const std::vector<DbfFieldDescriptor>& fields() const { return fields_; }

 private:
  bool refuse(Err number, std::string_view text) { return driver_.fail(kOperation, number, text); }
  std::string about_field(const std::string& text) const { return format("Field# %d: %s", number_, text.c_str()); }

  bool is_well_formed(Value entry) {
    if (!entry.is_array()) return refuse(Err::argument_type, "");
    return (entry.size() >= kFieldDecimals && entry[kFieldName].is_text() && entry[kFieldType].is_text() &&
            entry[kFieldLength].is_numeric_or_logical() && entry[kFieldDecimals].is_numeric_or_logical()) ||
           refuse(Err::argument_type, "wrong array element type");
  }

  bool take_name(const FieldRequest& request, DbfFieldDescriptor& field) {
    // A name that starts with a carriage return would end the header.
    if (request.name.empty() || request.name[0] == '\r') return refuse(Err::argument_value, "Empty field name");
    if (request.name.size() > kMaxFieldName) {
      vgs_rte(Err::developer_warning, about_field("Name too long, truncated to 10 chars"));
    }
    upper_case(trimmed(std::string_view(request.name).substr(0, kMaxFieldName))).copy(field.stored_name, kMaxFieldName);
    if (std::ranges::find(fields_, field.name(), &DbfFieldDescriptor::name) != fields_.end()) {
      refuse(Err::argument_value, about_field(format("field '%s' already available", field.stored_name)));
    }
    return true;
  }

  bool take_size(const FieldRequest& request, DbfFieldDescriptor& field) {
    if (vgs_isblank(request.type_text)) return refuse(Err::argument_value, about_field("Empty field type"));
    field.type = request.type();
    if (const int width = static_cast<int>(fixed_width(field.type))) {
      if (request.length != width || request.decimals != 0) {
        vgs_rte(Err::developer_warning, about_field(format("Size fixed to %d,0", width)));
      }
      return set_size(field, width, 0);
    }
    if (request.length < 1 || request.decimals < 0) return refuse(Err::argument_value, about_field("Size must be > 0"));
    if (!is_known(field.type)) return refuse(Err::illegal_type, format("unknown field type '%c'", letter(field.type)));
    if (field.type == FieldType::character) {
      const int64_t width = request.decimals * kWidthsPerDecimal + request.length;
      return width <= UINT16_MAX ? set_size(field, width % kWidthsPerDecimal, width / kWidthsPerDecimal)
                                 : refuse(Err::illegal_value, "character field exceeds 64Kb");
    }
    return request.length <= kMaxNumberWidth && request.decimals <= kMaxDecimals
               ? set_size(field, request.length, request.decimals)
               : refuse(Err::illegal_value, "numeric field size exceeds 20 chars");
  }

  static bool set_size(DbfFieldDescriptor& field, int64_t length_byte, int64_t decimals_byte) {
    field.length_byte = static_cast<uint8_t>(length_byte);
    field.decimals_byte = static_cast<uint8_t>(decimals_byte);
    return true;
  }

  DbfIdxState& driver_;
  std::vector<DbfFieldDescriptor> fields_;
  size_t record_size_ = 1;
  int number_ = 0;
};

// The owner can always use the table.
unsigned permissions_of(Value mode) {
  constexpr unsigned kOwnerReadWrite = 0600;
  if (mode.integer_or(0) <= 0) return platform::kDefaultPermissions;
  return (vgsDec2Oct(mode.integer()) & platform::kDefaultPermissions) | kOwnerReadWrite;
}

// createdb(cFile, aStructure, [nMode]): makes an empty table. The mode is written in octal digits, as 644.
Value createdb(DbfIdxState& table, Args args) {
  if (args.count() < 2) return table.fail(kOperation, Err::argument_count, "");
  if (!args.is_text(0) || !args[1].is_array()) return table.fail(kOperation, Err::argument_type, "");
  const std::string name = vgs_defext(args.text(0), table.pcDbfExt);
  StructureReader structure(table);
  for (const Value entry : args[1].elements()) {
    if (!structure.add(entry)) return task_failed(table);
  }
  return create_table_files(table, name, structure.fields(), permissions_of(args[2])) ? Value(true)
                                                                                      : task_failed(table);
}

Value dbstruct(DbfIdxState& table, Args) {
  if (!table.stat.open) return false;
  const Value structure = make_array();
  for (const DbfFieldDescriptor& field : table.fields) {
    const TemporaryScope temporaries;
    structure.append(array_of(field.name(), std::string(1, letter(field.type)), field.width(), field.decimals()));
  }
  return structure;
}

}  // namespace

void add_creation(Class& c) {
  c.method("createdb", on_table<createdb>);
  add_task<"dbstruct", dbstruct>(c);
}

}  // namespace dv
