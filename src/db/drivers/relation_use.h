#pragma once

namespace dv {

// Raised whenever a relation is set. While it is 0, DBSKIP() need not ask a table about its relations.
inline int relations_ever_set = 0;

}  // namespace dv
