#pragma once

#include <algorithm>

#include "core/author/value.h"

namespace dv {

// The arguments of a call, counted from 0. A missing one reads as NIL; the count is exact.
class Args {
 public:
  Args() = default;
  Args(int argc, DVvar** argv) : count_(argc), vector_(argv) {}

  int count() const { return count_; }
  DVvar** vector() const { return vector_; }
  DVvar** begin() const { return vector_; }
  DVvar** end() const { return vector_ + count_; }

  Args first(int most) const { return {std::min(most, count_), vector_}; }
  Args from(int i) const { return i < count_ ? Args(count_ - i, vector_ + i) : Args(); }

  Value operator[](int i) const { return i >= 0 && i < count_ ? vector_[i] : vgs_nil; }
  Var ref(int i) const { return Var((*this)[i]); }  // to answer through an argument passed by reference

  bool has(int i) const { return !(*this)[i].is_nil(); }
  bool is_text(int i) const { return (*this)[i].is_text(); }
  bool is_numeric(int i) const { return (*this)[i].is_numeric(); }

  std::string_view text(int i) const { return (*this)[i].text(); }
  int32_t integer(int i) const { return (*this)[i].integer(); }
  double number(int i) const { return (*this)[i].number(); }

  std::string_view text_or(int i, std::string_view fallback) const { return (*this)[i].text_or(fallback); }
  int32_t integer_or(int i, int32_t fallback) const { return (*this)[i].integer_or(fallback); }
  double number_or(int i, double fallback) const { return (*this)[i].number_or(fallback); }
  bool logical_or(int i, bool fallback) const { return (*this)[i].logical_or(fallback); }
  bool truth_or(int i, bool fallback) const { return (*this)[i].truth_or(fallback); }
  int32_t integer_within(int i, int32_t low, int32_t high, int32_t fallback) const {
    return (*this)[i].integer_within(low, high, fallback);
  }

 private:
  int count_ = 0;
  DVvar** vector_ = nullptr;
};

}  // namespace dv
