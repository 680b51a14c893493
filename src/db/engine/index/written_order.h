// The order of an index file's entries as its writer compared them: texts by the collation weights stored in the file,
// whatever the current language, so that a file sorted for another language is still read as sound.
#pragma once

#include <array>

#include "db/engine/index/format.h"

namespace dv {

class WrittenOrder {
 public:
  WrittenOrder(const KeyFormat& keys, const IndexTexts& texts);

  // False only where `a` plainly does not stand before `b`. Numbers that agree within a few tolerances may stand in
  // either order, unless they are exact.
  bool may_precede(IndexEntry a, IndexEntry b) const;

  // The keys are numbers that never hold more decimals than the order, such as those of a number field: two of them
  // are equal only when they are the same, so their entries stand in one order, by key and then by record, as texts'
  // do.
  void take_numbers_as_exact() { exact_numbers_ = keys_.type() == KeyType::number; }

 private:
  int compare_by_weights(std::string_view a, std::string_view b) const;

  KeyFormat keys_;
  std::array<unsigned char, 256> weights_{};
  bool by_weights_;
  bool exact_numbers_ = false;
};

}  // namespace dv
