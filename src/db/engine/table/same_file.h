// The open tables of this process, and what those that share a file mean to each other.
#pragma once

#include <span>

#include "db/engine/table/state.h"

namespace dv {

enum class ChainOperation { link = 1, unlink = 2 };
void diFileChain(DbfIdxState& table, ChainOperation operation);

// Oldest first. The view is good until a table is opened or closed.
std::span<DbfIdxState* const> open_tables();

// Whether the file is the table file or a memo file of an open table.
bool holds_records(const std::string& path, const DbfIdxState* except = nullptr);
// For a command that is about to write a file of another kind there. False after error 105.
bool may_overwrite(const std::string& path);

enum class ChainTest { record_lock = 1, file_lock = 2, shared_open = 3, exclusive_open = 4, open_elsewhere = 5 };
enum class Chain { conflict = 0, alone = 1, compatible = 2 };

// Whether another work area with the same file stands in the way. A compatible shared open is warned of.
Chain diCheckChain(DbfIdxState& table, ChainTest test, uint32_t record = 0);

}  // namespace dv
