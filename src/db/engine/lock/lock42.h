// The placement of the use locks that DV_SET("lock40comp") chooses, just below 1 GB. All are write locks.
//
//   0x3FFFF7FF, 1024 bytes   one for each shared user; all for the exclusive user
//   0x3FFFFC00 and on        a reader that could not get the header lock
#pragma once

namespace dv {

struct DbfIdxState;

bool lock42Shared(DbfIdxState& table);
bool lock42Exclusive(DbfIdxState& table);

bool lock42WriteLock(const DbfIdxState& table);
void lock42Unlock(const DbfIdxState& table);
// Takes one of the bytes behind 0x3FFFFC00, waiting for one to come free.
bool lock42ReadSlot(const DbfIdxState& table);

}  // namespace dv
