// Keeping the header's prefix (count, date, write counter) in step with the file. A shared table reads it again
// whenever it matters; an exclusive one never does, and writes it when it commits or closes.
#pragma once

#include "db/engine/table/state.h"

namespace dv {

// These answer false after an error.
bool diForceReadDbfHdr(DbfIdxState& table);
inline bool updat_dbfhdr(DbfIdxState& table) { return table.stat.exclusive || diForceReadDbfHdr(table); }
// Writes LASTREC, so a shared table must have read the prefix under the write lock that it still holds.
bool flush_dbfhdr(DbfIdxState& table);

// True when LASTREC is unchanged.
bool reread_dbfhdr(DbfIdxState& table);

// The operations of `diWriteCounter`. A code of 0 or more becomes the pending count.
enum WriteCounterCode : int {
  kSettleIfPending = -5,  // adds the pending increments to the header's counter and writes the prefix
  kSettleOrReread = -4,   // the same, but with none pending reads the prefix
  kOnePending = -3,
  kCountWrite = -2,
  kAskPending = -1,
};

// Answers the header's counter after settling, else the pending count.
uint8_t diWriteCounter(int code, DbfIdxState& table);
// `diWriteCounter(kCountWrite, table)`. Inline, as every record that is stored or appended counts.
inline uint8_t count_write(DbfIdxState& table) {
  constexpr uint8_t kAfterWrap = 2;
  uint8_t& pending = table.ucWrCntPend;
  return pending = pending == UINT8_MAX ? kAfterWrap : pending + 1;
}
// `diWriteCounter(kCountWrite, table)` for each of so many writes.
void count_writes(DbfIdxState& table, uint32_t writes);

// Settles the write counter, writes the prefix if it is due, and copies the counter into every open index.
bool UpdateCounter(DbfIdxState& table);

}  // namespace dv
