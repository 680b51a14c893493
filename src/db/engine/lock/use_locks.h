// The locks that say who uses a table, and in which lock scheme. They last until the file is closed. Only
// `testSetLockMode` raises errors.
#pragma once

#include <string_view>

#include "platform/file.h"

namespace dv {

struct DbfIdxState;

// Answers of `testSetLockMode` that are no mode. `diCountUsers` answers kUsedExclusively.
constexpr int kNoTableFile = -1, kModeConflict = -2, kLockedExclusively = -3;
constexpr int kUsedExclusively = -2;

// Whether any other descriptor has set the mark of a mode of the new scheme.
bool others_use_new_scheme(platform::Handle file);
// Whether one holds a user slot of the old scheme.
bool others_use_old_scheme(platform::Handle file);

// The lock mode in which the table can be used. With `iLockRemain` above 0 it also sets the marks of that mode, or
// warns of a refusal; with 0 it only tests; below 0 it sets the marks of mode -iLockRemain without a test.
int testSetLockMode(platform::Handle file, int iLockRemain, std::string_view file_name, const char* label);
// The same, tried again for a while as long as it is refused.
int waitTestSetLockMode(platform::Handle file, int iLockRemain, std::string_view file_name, const char* label);

// Shared and exclusive use, placed as DV_SET("lock40comp") says.
bool diUseDbOn(DbfIdxState& table);
bool diUseDbExcl(DbfIdxState& table);
bool diLockShared(const DbfIdxState& table);
bool diLockExclusive(const DbfIdxState& table);

// The users of a table, the holder of `file` among them if it is one. Any descriptor of the file will do.
int diCountUsers(platform::Handle file);

// The lock of an index file. `a` and `b` only show in the trace.
bool diLockIndexShar(platform::Handle file, int a, int b);
bool diLockIndexExcl(platform::Handle file, int a, int b);

}  // namespace dv
