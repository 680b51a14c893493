#pragma once

#include <array>
#include <vector>

#include "core/author/args.h"
#include "core/util/scope.h"

namespace dv {

// An argument vector with something in front, mostly self. The usual sizes need no allocation.
class PrefixedArguments : Pinned {
 public:
  PrefixedArguments(std::initializer_list<DVvar*> first, Args rest)
      : count_(static_cast<int>(first.size()) + rest.count()) {
    if (count_ > kFew) many_.resize(count_);
    std::copy(rest.begin(), rest.end(), std::copy(first.begin(), first.end(), vector()));
  }

  int count() const { return count_; }
  DVvar** vector() { return count_ > kFew ? many_.data() : few_.data(); }
  DVvar* pass_to(const Routine& routine) { return routine.run(count_, vector(), nullptr); }

 private:
  static constexpr int kFew = 16;

  int count_;
  std::array<DVvar*, kFew> few_;
  std::vector<DVvar*> many_;
};

}  // namespace dv
