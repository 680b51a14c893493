// Giving an open, exclusive table new contents without ever editing it: the new files are filled beside the old ones
// and then take their names (replacement.h). The table goes on with the new files, so it is never without its lock.
#pragma once

#include "db/engine/table/state.h"

namespace dv {

enum class Rewrite { zap, pack };

inline const char* command_name(Rewrite kind) { return kind == Rewrite::pack ? "PACK" : "ZAP"; }

// On success the table is on its phantom record, and its indexes are still to be rebuilt. After a failure, which is
// reported, it is as it was.
bool rewrite_table(DbfIdxState& table, Rewrite kind);

void trace_packing(const char* step);

}  // namespace dv
