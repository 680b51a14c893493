// The flag behind NETERR(): whether the last open, append or other operation that competes for a table failed.
#pragma once

#include <utility>

namespace dv {

inline bool net_error = false;

// Answers the previous state.
inline bool vgsSetNetErr(bool failed) { return std::exchange(net_error, failed); }

}  // namespace dv
