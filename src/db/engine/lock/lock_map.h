// Which byte is locked by whom: the contract between all processes that use a table. Locks are advisory, and no lock
// byte is ever written. All users of one table follow one scheme: the old (lock mode 0) or the new (2 and above).
//
//   table file            old scheme                              new scheme
//   header lock           0..1, read or write                     ulHdrLockPos, write for readers too
//   record n              its own bytes, write                    ulRlockBase - n, write
//   file lock             32..0x7FFFF7F5, write                   ulFlockPos, write
//   shared user           a byte of kOldUserSlots, read           a byte of kUserSlots, write
//   exclusive user        all of kUseArea, read                   ulExclPos, write
//   any user              -                                       its byte of kModeMarks and all of kUseArea, read
//   opening for writing   ulOpenPos, write                        ulOpenPos, write
//   .dbt or .dbv writer   0..3, write                             ulDbtLockPos, write
//
// A read-only user holds read locks in place of write locks, and in the new scheme no header, record or file lock.
//
// Lock order: open byte, use locks, header lock, memo lock. Record and file locks never wait, so they fit anywhere.
// Where two kinds of lock exclude each other by agreement only, each side sets its own and then tests the other's.
#pragma once

#include <cstdint>

#include "platform/lock.h"

namespace dv {

constexpr int kOldLockMode = 0, kAutomaticLockMode = 1, kNewLockMode = 2;

constexpr int64_t ulFlockPos = 0x7FFFF7CE;
constexpr int64_t ulRlockBase = 0x7FFFF7CE;
constexpr int64_t ulExclPos = 0x7FFFF7CF;
constexpr int64_t ulHdrLockPos = 0x7FFFF7D0;
constexpr int64_t ulModePos = 0x7FFFF7EC;
constexpr int64_t ulUserPos = 0x7FFFF7F4;
constexpr int64_t ulOpenPos = 0x7FFFFBF4;
constexpr int64_t ulUseArea = 0x7FFFFBF6;
constexpr int64_t ulDbtLockPos = 0x7FFFFFFE;
constexpr int64_t ulDbvLockPos = 0x7FFFFFFE;

constexpr platform::ByteRange one_byte(int64_t position) { return {position, 1}; }

constexpr platform::ByteRange kModeMarks{ulModePos, 8};  // for the modes 2 to 9
constexpr platform::ByteRange kUserSlots{ulUserPos, 1024};
constexpr platform::ByteRange kUseArea{ulUseArea, 1031};
constexpr platform::ByteRange kOldExclusiveMark{ulUseArea, 5};  // the part of the use area that is no slot
constexpr platform::ByteRange kOldUserSlots{0x7FFFFBFC, 1018};
constexpr platform::ByteRange kOldHeaderLock{0, 2};
constexpr platform::ByteRange kOldFileLock{32, 0x7FFFF7D6};
constexpr platform::ByteRange kOldMemoLock{0, 4};

}  // namespace dv
