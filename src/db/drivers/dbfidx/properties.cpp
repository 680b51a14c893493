// The properties that tell one fact about the table.
#include "db/drivers/area/alias.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/table/header.h"
#include "db/engine/table/open.h"
#include "db/engine/table/records.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

template <auto member>
Value state(DbfIdxState& table, Args) {
  return table.*member;
}

// A flag of the state, read without the link of on_table, since the read runs no code that could close the table. EOF
// is asked for in every record loop.
template <bool DbfIdxState::*flag>
Value flag_of(Args args) {
  return table_of(args[0]).*flag;
}

// The same read of EOF for a driver of the class itself, which a record loop makes without the message.
bool at_end(Value self) { return plain_table_of(self).eof; }

Value used(DbfIdxState& table, Args) { return table.stat.open; }
Value shared(DbfIdxState& table, Args) { return !table.stat.exclusive; }
Value readonly(DbfIdxState& table, Args) { return table.stat.read_only; }
Value fcount(DbfIdxState& table, Args) { return table.fields.size(); }
Value found(DbfIdxState& table, Args) { return table.ucRecStat.found; }
Value name(DbfIdxState& table, Args) { return with_extension(platform::split_path(table.acFileName).name, ""); }

Value lupdate(DbfIdxState& table, Args) {
  const DMY date = table.pucHdr.last_update();
  return make_date(vgsDMY2Date(date.day, date.month, date.year));
}

Value lastrec(DbfIdxState& table, Args) {
  reread_dbfhdr(table);
  return table.lastrec;
}

Value recno(DbfIdxState& table, Args) {
  constexpr int kDisplayWidth = 7;
  const Value number = table.lastrec == 0 && table.stat.open ? 1 : table.recno;
  number->len = kDisplayWidth;
  return number;
}

Value deleted(DbfIdxState& table, Args) {
  get_rec(table);
  return table.stat.open && table.pucRec[0] == kDeletedMark;
}

Value set_alias(DbfIdxState& table, Args args) {
  if (!args.is_text(0)) return table.fail("Alias Assign", Err::argument_type, "");
  if (table.stat.open) vgsAnnounceAlias(table.self(), args[0].string(), table.acAlias);
  return table.acAlias;
}

// Whether records may be locked automatically: .T. or an odd number.
Value set_concurrency(DbfIdxState& table, Args args) {
  if (!args[0].is_numeric_or_logical()) return table.fail("ConcurrencyControl Assign", Err::argument_type, "");
  table.ucRecStat.auto_lock = (args.integer(0) & 1) != 0;
  return args[0];
}

Value set_found(DbfIdxState& table, Args args) {
  if (args.has(0) && !args[0].is_logical()) return table.fail("SetFound Assign", Err::argument_type, "");
  table.ucRecStat.found = args[0].is_true();
  return args[0];
}

}  // namespace

void add_properties(Class& c) {
  common_driver_members.at_end = at_end;
  c.access("alias", on_table<state<&DbfIdxState::acAlias>>)
      .assign("alias", on_table<set_alias>)
      .access("bof", on_table<state<&DbfIdxState::bof>>)
      .access("eof", flag_of<&DbfIdxState::eof>)
      .access("filespec", on_table<state<&DbfIdxState::acFileName>>)
      .access("header", on_table<state<&DbfIdxState::usHdrLen>>)
      .access("recsize", on_table<state<&DbfIdxState::usRecSize>>)
      .access("used", on_table<used>)
      .access("shared", on_table<shared>)
      .access("readonly", on_table<readonly>)
      .access("fcount", on_table<fcount>)
      .access("found", on_table<found>)
      .assign("setfound", on_table<set_found>)
      .access("name", on_table<name>)
      .method("asstring", on_table<name>)
      .access("lupdate", on_table<lupdate>)
      .access("lastrec", on_table<lastrec>)
      .access("reccount", on_table<lastrec>)
      .access("recno", on_table<recno>)
      .access("deleted", on_table<deleted>)
      .assign("concurrenc", on_table<set_concurrency>);
  for (const char* property : {"driver", "rddname", "aliassym"}) c.access(property, answers(kDbfIdxDriver));
  for (const char* property : {"indexlock", "orderbotto", "ordertopsc", "status"}) c.access(property, answers({}));
}

}  // namespace dv
