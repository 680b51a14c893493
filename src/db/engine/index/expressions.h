// The key expression and the FOR condition of an order. Both are compiled once, and evaluated for the current record in
// the table's work area, with fields read as they are stored. Evaluating runs the program's code; what an index file
// brings may only compute (make_block_from_file).
#pragma once

#include <optional>

#include "db/engine/index/key.h"
#include "db/engine/table/state.h"

namespace dv {

// The value of a block for the current record.
Value evaluate_raw(DbfIdxState& table, Value block);

// Only a false logical or a 0 refuses.
inline bool is_refusal(Value answer) { return answer.is_numeric_or_logical() && !answer.is_true(); }

// Whether the current record passes a condition, which may be NIL.
bool meets(DbfIdxState& table, Value condition);

class KeyExpression {
 public:
  // `block` computes the key in place of the text, unless it is NIL.
  KeyExpression(DbfIdxState& table, std::string_view text, Value block = {});
  // The key that the index `file` holds.
  KeyExpression(DbfIdxState& table, std::string_view text, const std::string& file);

  bool is_valid() const { return bKey.is_block(); }  // false after the text's error
  bool is_field() const { return vKeyField.has_value(); }
  // Whether the key is a field whose numbers never hold more decimals than the order's keys: then no two of them are
  // equal without being the same.
  bool has_exact_numbers(const KeyFormat& keys) const;
  Value block() const { return bKey; }
  Value value() const;

  // A key that is just the name of a C field of that length is taken from the record buffer. Nothing for any other.
  std::optional<std::string_view> stored_text(const KeyFormat& keys) const;

 private:
  void find_field(std::string_view text);

  DbfIdxState& table_;
  Held bKey;
  std::optional<DbfFieldDescriptor> vKeyField;
  int field_symbol_ = kNoSymbol;
};

// "key type (N) doesn't match;..."
std::string key_mismatch_text(Value value, const KeyFormat& keys, const std::string& path);

}  // namespace dv
