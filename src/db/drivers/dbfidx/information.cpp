// Questions by number about the table, a record and the driver. Some also take a new value, and answer the old one.
#include "core/bytes.h"
#include "core/file/attributes.h"
#include "db/drivers/dataserver.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/drivers/info_codes.h"
#include "db/engine/lock/record_locks.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/table/records.h"
#include "db/engine/table/same_file.h"

namespace dv {
namespace {

constexpr const char* kOperation = "Info()";
constexpr int kFormatVersion = 3;
constexpr const char* kDriverVersion = "6.12";

// In these, `given` holds the new value if there is one.

Value exchange_text(std::string& text, Args given) { return std::exchange(text, std::string(given.text_or(0, text))); }
Value exchange_flag(bool& flag, Args given) { return std::exchange(flag, given.truth_or(0, flag)); }

Value exchange_delimiter(DbfIdxState& table, Args given) {
  const Value before = std::string(1, table.cDelim);
  if (given.is_text(0)) table.cDelim = given[0].string()[0];
  return before;
}

Value exchange_filter(DbfIdxState& table, Value before, Args given) {
  if (given[0].is_block() || given.is_text(0)) put(table.self(), "filter", given[0]);
  return before;
}

Value exchange_alias(DbfIdxState& table, Args given) {
  const Value before = table.acAlias;
  if (given.is_text(0)) put(table.self(), "alias", given[0]);
  return before;
}

Value exchange_found(DbfIdxState& table, Args given) {
  const bool before = table.ucRecStat.found;
  if (given.has(0) && !given[0].is_logical()) {
    table.fail(kOperation, Err::argument_type, "");
  } else if (given.count() > 0) {
    table.ucRecStat.found = given[0].is_true();
  }
  return before;
}

Value exchange_locate_block(DbfIdxState& table, Args given) {
  const Value before = snapshot(table.pvLocateBlk);
  if (given.count() > 0) table.pvLocateBlk = given[0].is_block() ? given[0] : Value();
  if (given.has(0) && !given[0].is_block()) table.fail(kOperation, Err::illegal_type, "block expected");
  return before;
}

Value file_mode(const DbfIdxState& table) {
  constexpr unsigned kAccessBits = 0777;
  if (!table.dbf.is_open()) return vgs_umaskmode();
  return vgsOct2Dec(static_cast<int>(vgsGetFileMode(table.dbf.handle()) & kAccessBits));
}

// info(nCode, [xNew])
Value info(DbfIdxState& table, Args args) {
  const Args given = args.from(1);
  switch (Info{args.integer_or(0, 0)}) {
    case Info::is_dbf:
    case Info::can_put_record:
    case Info::is_ansi: return true;
    case Info::header_length: return table.usHdrLen;
    case Info::last_update: return get(table.self(), "lupdate");
    case Info::get_delimiter:
    case Info::set_delimiter: return exchange_delimiter(table, given);
    case Info::record_length: return table.usRecSize;
    case Info::locked_records: return get(table.self(), "rlocklist");
    case Info::table_extension: return exchange_text(table.pcDbfExt, given);
    case Info::memo_extension: return exchange_text(table.pcDbtExt, given);
    case Info::dbv_extension: return exchange_text(table.pcDbvExt, given);
    case Info::index_extension: return exchange_text(table.pcIdxExt, given);
    case Info::file_locked: return table.stat.file_locked;
    case Info::relations_in_force:
    case Info::relation_count: return table.iRelCnt;
    case Info::table_handle: return table.dbf.number();
    case Info::memo_handle: return table.dbt.number();
    case Info::dbv_handle: return table.dbv.number();
    case Info::full_path: return table.acFileName;
    case Info::bof: return exchange_flag(table.bof, given);
    case Info::eof: return exchange_flag(table.eof, given);
    case Info::filter_text: return exchange_filter(table, table.pvFilterText.text_or(""), given);
    case Info::filter_block: return exchange_filter(table, snapshot(table.pvFilterBlk), given);
    case Info::found: return exchange_found(table, given);
    case Info::field_count: return table.fields.size();
    case Info::lock_count: return table.paulLckList.size();
    case Info::buffer_valid: return holds_current_record(table);
    case Info::alias: return exchange_alias(table, given);
    case Info::locate_block: return exchange_locate_block(table, given);
    case Info::shared: return !table.stat.exclusive;
    case Info::memo_block_size: return kMemoBlockSize;
    case Info::format_version: return kFormatVersion;
    case Info::driver_version: return kDriverVersion;
    case Info::read_only: return table.stat.read_only;
    case Info::users: return send(table.self(), "usersdbf");
    case Info::file_mode: return file_mode(table);
    case Info::open_elsewhere:
      return table.stat.open && diCheckChain(table, ChainTest::open_elsewhere) == Chain::conflict;
    case Info::write_counter: return table.pucHdr.write_counter();
    case Info::lock_mode: return table.iLockMode;
  }
  return {};
}

bool is_deleted_in_file(DbfIdxState& table, uint32_t n) {
  std::string record(table.usRecSize, kActiveMark);
  return n >= 1 && n <= table.lastrec && read_record(table, n, record.data(), "DbfIdx:RecordInfo(DBRI_DELETED)") &&
         record[0] == kDeletedMark;
}

// recordinfo(nCode, [nRecord])
Value recordinfo(DbfIdxState& table, Args args) {
  enum Code { kDeleted = 1, kLocked, kLength, kNumber };
  const uint32_t n = args.is_numeric(1) ? record_number(args[1]) : table.recno;
  switch (args.integer_or(0, 0)) {
    case kDeleted: return args.is_numeric(1) ? Value(is_deleted_in_file(table, n)) : get(table.self(), "deleted");
    case kLocked: return n != 0 && diLckListGet(table, n) == n;
    case kLength: return table.usRecSize;
    case kNumber: return table.recno;
    default: return {};
  }
}

// rddinfo(nCode, [xNew]): the codes without a name are switches that this driver does not have.
Value rddinfo(DbfIdxState& table, Args args) {
  enum Code {
    kMemoBlock = 101,
    kDefaultDriver,
    kMemoExtension,
    kAutoOrder = 105,
    kAutoShare = 108,
    kNone = 110,
    kLast
  };
  switch (const int code = args.integer_or(0, 0)) {
    case kMemoBlock: return kMemoBlockSize;
    case kDefaultDriver: return default_driver_name();
    case kMemoExtension: return exchange_text(table.pcDbtExt, args.from(1));
    case kAutoOrder: return 0;
    case kAutoShare: return 1;
    case kNone: return {};
    default: return code >= kMemoBlock && code <= kLast ? Value(false) : Value();
  }
}

}  // namespace

void add_information(Class& c) {
  add_task<"info", info>(c);
  add_task<"recordinfo", recordinfo>(c);
  add_task<"rddinfo", rddinfo>(c);
}

}  // namespace dv
