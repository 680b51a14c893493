#pragma once

#include <span>

#include "core/author/value.h"

namespace dv {

// A text to be changed in place and answered: the argument itself when it is a temporary, else a copy of it.
class WorkingCopy {
 public:
  explicit WorkingCopy(Value text) : record_(cpy_tmpvar(text)) {
    const size_t length = record_->text().size();
    if (char* own = resize_text(record_, length)) characters_ = {own, length};
  }

  std::span<char> characters() const { return characters_; }  // none after an error
  Value value() const { return record_; }

 private:
  DVvar* record_;
  std::span<char> characters_;
};

}  // namespace dv
