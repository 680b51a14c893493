#pragma once

#include "db/engine/index/expressions.h"
#include "db/engine/index/key_sort.h"

namespace dv {

// What a build takes from the table.
struct KeySource {
  const KeyExpression& key;
  const KeyFormat& keys;
  const OrderCondition& condition;
  bool keep = false;  // from the current record along the controlling order, in place of by record number
  // For error messages.
  std::string path, key_text;
};

// The sorted entries of the records that meet the conditions. Nothing after an error or an abort. An EVAL block that
// answers false sets the abort flag too, but the entries up to there count.
std::optional<KeySort> collect_keys(DbfIdxState& table, const KeySource& source);

// Raises the error of a sort that has failed.
void report_sort_failure(const KeySort& sort);

}  // namespace dv
