#include "support/restore.h"

namespace dv::test {

ScopedSet::ScopedSet(Set which, Value value, bool additive)
    : which_(which), saved_(call("set", which, value, additive)) {}

ScopedSet::~ScopedSet() { call("set", which_, saved_); }

}  // namespace dv::test
