#include "db/engine/table/header.h"

#include <algorithm>

#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/record_store.h"

namespace dv {
namespace {

// A count that has grown is believed only as far as the file bears it out.
uint32_t credible_count(const DbfIdxState& table) {
  const uint32_t count = table.pucHdr.record_count();
  return count <= table.lastrec ? count : records_present(table, table.dbf.handle().size());
}

// The phantom record stays behind the last one, and its blanks must not pass for the record that now has its number.
void adopt_count(DbfIdxState& table, uint32_t count) {
  if (count == table.lastrec) return;
  const bool holds_phantom = table.ulBufRec > table.lastrec;
  if (table.eof && table.recno > table.lastrec) table.recno = count + 1;
  if (holds_phantom) table.ulBufRec = count + 1;
  table.lastrec = count;
}

bool settle_counter(DbfIdxState& table) {
  const WriteLock lock(table, "diWriteCounter()");
  if (!lock || !updat_dbfhdr(table)) return false;
  if (table.ucWrCntPend != 0) table.pucHdr.advance_write_counter(std::exchange(table.ucWrCntPend, 0));
  return flush_dbfhdr(table);
}

}  // namespace

bool diForceReadDbfHdr(DbfIdxState& table) {
  if (!table.stat.open) return table.fail("FieldGet()", Err::dbf_not_open, table.acAlias, ErrorKind::internal);
  const ReadLock lock(table, "updat_dbfhdr()");
  std::string prefix(kPrefixSize, '\0');
  if (!table.dbf.read_all(0, prefix.data(), prefix.size(), "ForceReadDbfHdr()")) return false;

  const DbfHeader found(std::move(prefix));
  if (found.header_length() != table.usHdrLen || found.record_length() != table.usRecSize) {
    return table.fail("FieldGet()", Err::wrong_dbf_version,
                      format("the header of %s;no longer describes the open table", table.acFileName.c_str()));
  }
  table.pucHdr.set_prefix(found.prefix());
  adopt_count(table, credible_count(table));
  return true;
}

bool reread_dbfhdr(DbfIdxState& table) {
  if (table.stat.exclusive || !table.stat.open) return true;
  const uint32_t before = table.lastrec;
  const ReadLock lock(table, "RereadHeader()");
  updat_dbfhdr(table);
  return table.lastrec == before;
}

bool flush_dbfhdr(DbfIdxState& table) {
  if (!table.stat.open) return table.fail("FieldPut()", Err::dbf_not_open, table.acAlias, ErrorKind::internal);
  const WriteLock lock(table, "flush_dbfhdr()");
  if (!lock || !flush_gathered(table)) return false;
  table.pucHdr.stamp(table.lastrec);
  table.ucRecStat.written = true;
  table.ucRecStat.header_due = table.stat.exclusive;
  if (!table.dbf.write(0, table.pucHdr.prefix(), "flush_dbfhdr()")) return false;
  table.ucRecStat.header_due = false;
  return true;
}

uint8_t diWriteCounter(int code, DbfIdxState& table) {
  uint8_t& pending = table.ucWrCntPend;
  switch (code) {
    case kSettleOrReread:
      if (pending == 0) reread_dbfhdr(table);
      [[fallthrough]];
    case kSettleIfPending:
      if (pending != 0) settle_counter(table);
      return table.pucHdr.write_counter();
    case kOnePending: return pending = 1;
    case kCountWrite: return count_write(table);
    case kAskPending: return pending;
    default: return pending = static_cast<uint8_t>(code);
  }
}

void count_writes(DbfIdxState& table, uint32_t writes) {
  for (uint32_t i = 0; i < writes; ++i) count_write(table);
}

bool UpdateCounter(DbfIdxState& table) {
  if (!table.stat.open || table.stat.read_only) return true;
  const WriteLock lock(table, "UpdateCounter()");
  const bool counted_writes = table.ucWrCntPend != 0;
  const bool due = counted_writes || table.ucRecStat.header_due;
  if (!lock || !(due ? settle_counter(table) : updat_dbfhdr(table))) return false;

  synchronize_indexes(table, IndexSync::reread_all);
  bool stamped = true;
  for (int i = 0; i < table.index_count; ++i) {
    stamped &= table.papIdx[i]->stamp(table.pucHdr.write_counter(), counted_writes);
  }
  return stamped;
}

}  // namespace dv
