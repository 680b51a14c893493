// Tests share one process: what a test changes beyond its own values it puts back.
#pragma once

#include "core/runtime.h"
#include "core/settings.h"

namespace dv::test {

// SET(which, value) until the end of the scope, when the setting gets back the value it had.
class ScopedSet : Pinned {
 public:
  ScopedSet(Set which, Value value, bool additive = false);
  ~ScopedSet();

 private:
  Set which_;
  Held saved_;
};

}  // namespace dv::test
