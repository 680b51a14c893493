#include "builtins/text/packing.h"
#include "core/bytes.h"
#include "core/text/text.h"
#include "db/drivers/dbfidx/field_codec.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/memo/dbv.h"

namespace dv {
namespace {

// An error block that looks at the field finds it empty, and does not run into the same error again.
void decode_memo(DbfIdxState& table, size_t index, uint32_t block) {
  hold_text(table, index, {});
  if (auto text = dbt_read(table, block)) hold_text(table, index, std::move(*text));
}

void decode_variable(DbfIdxState& table, size_t index, const DbvReference& value) {
  hold_text(table, index, {});
  std::optional<std::string> text = DbvRead(table, value);
  if (!text) return;
  auto kind = static_cast<uint8_t>(value.kind);
  if (value.packed || is_packed(*text)) {
    kind |= kPackedKind;
    if (auto unpacked = unpack_text(*text)) text = std::move(unpacked);
  }
  hold_text(table, index, std::move(*text), kind);
}

}  // namespace

void hold_text(DbfIdxState& table, size_t index, std::string text, uint8_t kind) {
  std::string& held = table.field_texts[index] = std::move(text);
  DVvar& variable = *table.papFields[index];
  variable.payload.text.data = held.data();
  variable.len = static_cast<int32_t>(held.size() + 1);
  variable.isNil = kind;
  table.pucFldChg[index] = true;
}

void decode_field(DbfIdxState& table, size_t index) {
  const DbfFieldDescriptor& field = table.fields[index];
  const char* bytes = table.pucRec.data() + field.offset;
  DVvar::Payload& value = table.papFields[index]->payload;
  table.pucFldChg[index] = true;
  switch (field.type) {
    case FieldType::character: return;  // the variable points at the bytes
    case FieldType::numeric:
    case FieldType::floating: value.number = vgs_atodn({bytes, field.width()}); return;
    case FieldType::date: value.integer = vgsDtos2Date({bytes, field.width()}); return;
    case FieldType::logical: value.integer = *bytes == 'T'; return;
    case FieldType::binary16: value.integer = load_le<uint16_t>(bytes); return;
    case FieldType::binary32: value.integer = load_le<int32_t>(bytes); return;
    case FieldType::binary_double: value.number = vgs_ieee2double(bytes); return;
    case FieldType::memo: return decode_memo(table, index, load_memo_block(bytes));
    case FieldType::variable: return decode_variable(table, index, DbvReference::load(bytes));
  }
  table.fail("FieldGet()", Err::illegal_field_type, format("unknown field type '%c'", letter(field.type)));
}

}  // namespace dv
