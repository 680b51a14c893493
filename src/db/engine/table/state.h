// Everything about one open table. The driver object owns it, and it outlives any number of opens and closes.
//
// Whatever raises an error, evaluates a block or sends a message runs arbitrary code, which may close the table. The
// state and its record buffers stay valid while a TableLink lives; the fields, files, indexes and relations do not.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/author/value.h"
#include "core/error/numbers.h"
#include "core/util/format.h"
#include "core/util/scope.h"
#include "db/engine/file/data_file.h"
#include "db/engine/table/format.h"
#include "db/engine/table/open_index.h"
#include "db/engine/table/record_window.h"

namespace dv {

struct TableStatus {
  bool open = false;
  bool read_only = false;
  bool exclusive = false;
  bool file_locked = false;
  bool foreign = false;      // made by another system: its memo fields are out of reach
  bool dbv_changed = false;  // the header of the .dbv is due
};

struct RecordStatus {
  bool found = false;
  bool changed = false;     // the buffer holds changes to record `ulBufRec` that are not written yet
  bool unreadable = false;  // the buffer is blank because record `ulBufRec` could not be read
  bool auto_lock = true;    // automatic record locking is allowed
  bool header_due = false;  // of an exclusive table: its count or date has to be written
  bool written = false;     // to the table, a memo file or an index, since the last commit
};

// SET RELATION.
struct Relation {
  Held child, key_text, key_block;
  bool multiple = false;
};

// The conditions for the next index creation.
struct OrderCondition {
  Held for_text, for_block, while_block, eval_block;
  int eval_interval = 1;
  uint32_t start_record = 1;
  int next_count = -1;
  bool all = false;
  bool descending = false;
};

enum class IndexError { none = 0, maybe_corrupted = 1, out_of_step = 2, suppressed = 3 };

// Values of `iScope`; any other is the count of NEXT.
constexpr int kScopeAll = -1, kScopeRest = -2;

// The running messages and the blocks that watch them: db/drivers/dbfidx/task.h.
struct TaskState {
  std::vector<const char*> names;  // innermost last
  Held shown_names;                // the same as an array, once a program has asked for it
  Held start_block, every_block, done_block;
  int every_interval = 0;
  bool failed = false;
  bool aborted = false;
  // Whether a program watches the tasks: `shown_names` is an array, or `start_block` or `done_block` a block. The
  // messages that set those keep it, so that a task can ask it at once.
  bool watched = false;
};

struct DbfIdxState : Pinned {
  explicit DbfIdxState(Value driver);

  // The driver object. This is no holder of it.
  Value self() { return &self_record; }

  // A driver error. `operation` is a label such as "FieldPut()". Answers false, for `return table.fail(...)`.
  bool fail(std::string_view operation, Err number, std::string_view text, ErrorKind kind = ErrorKind::run_time,
            SourceLine where = SourceLine::here());

  // The files.
  TableStatus stat;
  std::string acFileName;  // absolute
  DataFile dbf, dbt, dbv;
  std::string pcDbfExt, pcDbtExt, pcDbvExt, pcIdxExt;

  // The structure.
  DbfHeader pucHdr;
  uint16_t usHdrLen = 0;
  uint16_t usRecSize = 0;
  // The last answer of diMaxRecCount and what it was worked out from: the divide costs more than the record loops
  // that ask it several times for every record.
  struct RecordRoom {
    uint16_t header = 0, record = 0;
    bool new_scheme = false;
    uint32_t records = 0;  // 0 until asked: no table has room for none
  };
  mutable RecordRoom record_room;
  std::vector<DbfFieldDescriptor> fields;
  uint8_t ucWrCntPend = 0;  // increments that the header's write counter is still to get

  // The position. A move only sets `recno`; the record is read when it is needed.
  uint32_t lastrec = 0;
  uint32_t recno = 0;
  bool bof = true;
  bool eof = true;

  // The record buffer.
  RecordStatus ucRecStat;
  std::string pucRec;     // never moves while the table is open: the variables of C fields point into it
  std::string pucBackup;  // while `ucRecStat.changed`: the record before its first change
  // Where the blanks that end `pucRec` begin, as far as is known, so that blanking it or restoring a trimmed copy
  // into it need not blank all of a wide record. A change of fields calls `note_written`, and whatever else writes
  // the buffer but diBlankRecord calls `forget_blanks`.
  size_t rec_blanks_from = TrimmedRecords::kNoBlanksKnown;
  // The same of `pucBackup`: diBackupRecord keeps it, and whatever else writes the backup calls
  // `forget_backup_blanks`.
  size_t backup_blanks_from = TrimmedRecords::kNoBlanksKnown;
  uint32_t ulBufRec = 0;  // which record it holds; 0 for none
  // What diBlankRecord fills the buffer with, and where its zeros end: made when it is first wanted while the table is
  // open, since the fields stay as they are until it closes.
  std::string blank_image;
  size_t blank_zeros_end = 0;
  RecordWindow window;

  // The work area and its field variables, one entry a field.
  WorkArea* pxArea = nullptr;
  std::string acAlias;
  std::vector<DVvar*> papFields;         // null for a field that is out of reach
  std::vector<uint8_t> pucFldChg;        // set while the variable has the value that is in the buffer
  std::vector<std::string> field_texts;  // what the variables of M and V fields point at

  // Locks.
  int iLockMode = 0;
  int iReadLocks = 0, iWriteLocks = 0;  // the nesting of the internal lock; at most one is not 0
  std::vector<uint32_t> paulLckList;    // the locked records, ascending
  int64_t ullBigLockLen = 0;

  // Conditions. Each block and text is NIL when there is none.
  Held pvFilterText, pvFilterBlk, pvLocateBlk, pvForBlk, pvWhileBlk;
  int iScope = kScopeAll;
  bool filter_ignored = false;

  // Indexes.
  std::vector<std::shared_ptr<OpenIndex>> papIdx;
  int index_count = 0;  // those that are kept up: all, or none once one was found out of step
  int order = 0;        // the controlling one, from 1; 0 for natural order
  OrderCondition order_condition;
  IndexError index_error = IndexError::none;
  OpenIndex* faulty_index = nullptr;
  IndexSync DiNdxOp = IndexSync::flush;
  uint32_t pending_key_record = 0;

  // Relations.
  std::vector<Relation> papRel;
  int iRelCnt = 0;  // those in force: all, or none
  bool relations_ignored = false;

  // The driver's own.
  Held pvLastErr;
  char cDelim = '"';
  TaskState tasks;
  int iTaskDepth = 0;  // above 0, messages keep no task bookkeeping
  int links = 0;       // TableLinks

 private:
  DVvar self_record;
};

// Installed by the driver.
struct DriverHooks {
  void (*raise)(Value driver, std::string_view operation, Err, ErrorKind, std::string_view text, SourceLine) = nullptr;
  void (*resolve_relations)(DbfIdxState& table) = nullptr;
};
inline constinit DriverHooks driver_hooks;

// Moves the children to the records that belong to the current one.
inline void follow_relations(DbfIdxState& table) {
  if (table.iRelCnt > 0) driver_hooks.resolve_relations(table);
}

// Keeps the driver object, and with it the state, alive through code that may close the table. Allocates nothing.
class [[nodiscard]] TableLink : Pinned {
 public:
  explicit TableLink(DbfIdxState& table) : table_(table) {
    ++table.links;
    ++table.self()->head()->ARR_LINKS;
  }
  ~TableLink() {
    --table_.links;
    uint32_t& holders = table_.self()->head()->ARR_LINKS;
    holders > 1 ? void(--holders) : release_last();
  }

 private:
  void release_last();

  DbfIdxState& table_;
};

// Resets the state to "no table". The files are closed and the field variables retired by then.
void diClearObject(DbfIdxState& table);

// Fills the buffer with blanks, and binary and V fields with zeros.
void diBlankRecord(DbfIdxState& table);
// The same record, into `record`, which has room for it.
void blank_record_into(const DbfIdxState& table, char* record);
inline void forget_blanks(DbfIdxState& table) { table.rec_blanks_from = TrimmedRecords::kNoBlanksKnown; }
inline void forget_backup_blanks(DbfIdxState& table) { table.backup_blanks_from = TrimmedRecords::kNoBlanksKnown; }
// After a write of the record buffer's bytes before `end`.
inline void note_written(DbfIdxState& table, size_t end) {
  table.rec_blanks_from = std::max(table.rec_blanks_from, end);
}
// Keeps the image of the record.
void back_up_record(DbfIdxState& table);
// The same unless the buffer is changed already. Inline, as every field put asks it, and mostly of a changed record.
inline void diBackupRecord(DbfIdxState& table) {
  if (!table.ucRecStat.changed) back_up_record(table);
}

// Zeros `count` bytes, at least `width` of them, `width` at a time, the last store overlapping the one before it.
template <size_t width>
void zero_flags_by(uint8_t* bytes, size_t count) {
  static_assert(width <= sizeof(uint64_t));
  const uint64_t zeros = 0;
  for (size_t at = 0; at + width < count; at += width) std::memcpy(bytes + at, &zeros, width);
  std::memcpy(bytes + count - width, &zeros, width);
}

// After the buffer got other contents: no field variable is current. Inline, since every record that is read passes
// here, and by stores of up to eight flags: a table has few fields, and a call of memset for them costs more than the
// clearing.
inline void diClearFieldFlags(DbfIdxState& table) {
  uint8_t* const field_flags = table.pucFldChg.data();
  const size_t count = table.pucFldChg.size();
  if (count >= 8) return zero_flags_by<8>(field_flags, count);
  if (count >= 4) return zero_flags_by<4>(field_flags, count);
  if (count >= 2) return zero_flags_by<2>(field_flags, count);
  if (count == 1) field_flags[0] = 0;
}

}  // namespace dv
