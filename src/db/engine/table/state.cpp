#include "db/engine/table/state.h"

#include <cstring>

#include "core/runtime.h"

namespace dv {
namespace {

// Answers where the last of them ends.
size_t zero_binary_fields(const DbfIdxState& table, char* record) {
  size_t end = 0;
  for (const DbfFieldDescriptor& field : table.fields) {
    if (is_binary_number(field.type) || field.type == FieldType::variable) {
      std::memset(record + field.offset, 0, field.width());
      end = std::max(end, field.offset + field.width());
    }
  }
  return end;
}

}  // namespace

DbfIdxState::DbfIdxState(Value driver) : self_record{.VAR_TYPE = Type::object, .VAR_LINKS = 1} {
  self_record.payload.shared.head = driver->head();
  diClearObject(*this);
}

bool DbfIdxState::fail(std::string_view operation, Err number, std::string_view text, ErrorKind kind,
                       SourceLine where) {
  driver_hooks.raise(self(), operation, number, kind, text, where);
  return false;
}

// Hands the link over to an ordinary holder, whose release ends the object and with it the state.
void TableLink::release_last() {
  const Held last(table_.self());
  --last->head()->ARR_LINKS;
}

void diClearObject(DbfIdxState& table) {
  table.stat = {};
  table.acFileName.clear();
  table.pcDbfExt = ".dbf";
  table.pcDbtExt = ".dbt";
  table.pcDbvExt = ".dbv";
  table.pcIdxExt = ".idx";

  table.pucHdr = {};
  table.fields.clear();
  table.ucWrCntPend = 0;
  table.recno = table.lastrec = 0;
  table.bof = table.eof = true;
  table.ucRecStat = {};
  table.ulBufRec = 0;
  table.blank_image.clear();
  table.window = {.gatherers = table.window.gatherers, .failed_flushes = table.window.failed_flushes};

  table.pxArea = nullptr;
  table.acAlias.clear();
  table.papFields.clear();
  table.pucFldChg.clear();
  table.field_texts.clear();
  table.paulLckList.clear();
  table.ullBigLockLen = 0;

  table.papIdx.clear();
  table.index_count = table.order = 0;
  table.index_error = IndexError::none;
  table.faulty_index = nullptr;
  table.DiNdxOp = IndexSync::flush;
  table.iRelCnt = 0;
  table.iScope = kScopeAll;
  table.cDelim = '"';

  // Last, because releasing values can run code that looks at the table.
  for (Held* condition :
       {&table.pvFilterText, &table.pvFilterBlk, &table.pvLocateBlk, &table.pvForBlk, &table.pvWhileBlk}) {
    *condition = Value();
  }
  table.order_condition = {};
  std::exchange(table.papRel, {});
}

void diBlankRecord(DbfIdxState& table) {
  const size_t size = table.pucRec.size();
  if (table.blank_image.size() != size) {
    table.blank_image.assign(size, ' ');
    table.blank_zeros_end = zero_binary_fields(table, table.blank_image.data());
  }
  // The zeros may lie past the blanks that the buffer is known to end with.
  const size_t stale_end = std::max(std::min(table.rec_blanks_from, size), table.blank_zeros_end);
  std::memcpy(table.pucRec.data(), table.blank_image.data(), stale_end);
  table.rec_blanks_from = table.blank_zeros_end;
}

void blank_record_into(const DbfIdxState& table, char* record) {
  std::memset(record, ' ', table.usRecSize);
  zero_binary_fields(table, record);
}

// Both buffers are blank from where their blanks are known to begin, so only what lies before either is copied or
// blanked.
void back_up_record(DbfIdxState& table) {
  const size_t size = table.pucRec.size();
  if (table.pucBackup.size() != size) {
    table.pucBackup = table.pucRec;
    return forget_backup_blanks(table);
  }
  const size_t copied = std::min(table.rec_blanks_from, size);
  if (copied > 0) std::memcpy(table.pucBackup.data(), table.pucRec.data(), copied);
  const size_t stale_end = std::min(table.backup_blanks_from, size);
  if (stale_end > copied) std::memset(table.pucBackup.data() + copied, ' ', stale_end - copied);
  table.backup_blanks_from = copied;
}

void synchronize_indexes(DbfIdxState& table, IndexSync mode) {
  if (table.index_count == 0) return;
  const TemporaryScope temporaries;
  send(table.self(), "indexsynchronize", mode);
}

}  // namespace dv
