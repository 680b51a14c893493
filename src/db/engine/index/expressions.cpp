#include "db/engine/index/expressions.h"

#include "core/area_hooks.h"
#include "core/author/procedure.h"
#include "core/eval/evaluator.h"
#include "core/text/text.h"
#include "core/value/block.h"
#include "core/variable/symbols.h"
#include "db/engine/table/raw_fields.h"
#include "db/engine/table/records.h"

namespace dv {

Value evaluate_raw(DbfIdxState& table, Value block) {
  const ScopedValue raw(vgsReadFieldRaw, vgsReadFieldRaw + 1);
  return vgsWABlockEval(table.pxArea, block);
}

bool meets(DbfIdxState& table, Value condition) {
  if (!condition.is_block()) return true;
  const TemporaryScope temporaries;
  return !is_refusal(evaluate_raw(table, condition));
}

KeyExpression::KeyExpression(DbfIdxState& table, std::string_view text, Value block) : table_(table) {
  if (block.is_block()) {
    bKey = block;
    return;
  }
  const TemporaryScope temporaries;
  if (const Value compiled = vgsMakeCodeblock(text); compiled.is_block()) bKey = compiled;
  find_field(text);
}

KeyExpression::KeyExpression(DbfIdxState& table, std::string_view text, const std::string& file) : table_(table) {
  const TemporaryScope temporaries;
  if (const Value compiled = make_block_from_file(text, file); compiled.is_block()) bKey = compiled;
  find_field(text);
}

void KeyExpression::find_field(std::string_view text) {
  for (size_t i = 0; i < table_.papFields.size(); ++i) {
    if (!table_.papFields[i] || !equal_ignoring_case(table_.fields[i].name(), trimmed(text))) continue;
    vKeyField = table_.fields[i];
    field_symbol_ = intern_symbol(vKeyField->name());
  }
}

bool KeyExpression::has_exact_numbers(const KeyFormat& keys) const {
  if (!vKeyField || keys.type() != KeyType::number) return false;
  switch (vKeyField->type) {
    case FieldType::numeric:
    case FieldType::floating: return vKeyField->decimals() <= keys.decimals();
    case FieldType::binary16:
    case FieldType::binary32: return true;
    default: return false;
  }
}

Value KeyExpression::value() const {
  if (!vKeyField || !table_.pxArea) return evaluate_raw(table_, bKey);
  const ScopedValue raw(vgsReadFieldRaw, vgsReadFieldRaw + 1);
  return area_hooks->get_field(table_.pxArea, field_symbol_);
}

std::optional<std::string_view> KeyExpression::stored_text(const KeyFormat& keys) const {
  if (!vKeyField || vKeyField->type != FieldType::character) return std::nullopt;
  if (keys.type() != KeyType::text || keys.length() != vKeyField->width()) return std::nullopt;
  get_rec(table_);
  if (vKeyField->offset + keys.length() > table_.pucRec.size()) return std::nullopt;
  return std::string_view(table_.pucRec).substr(vKeyField->offset, keys.length());
}

std::string key_mismatch_text(Value value, const KeyFormat& keys, const std::string& path) {
  return format("key type (%c) doesn't match;index '%s';index key type (%c)", letter(value.type()), path.c_str(),
                letter(keys.type()));
}

}  // namespace dv
