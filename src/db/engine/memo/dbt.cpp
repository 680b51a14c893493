#include "db/engine/memo/dbt.h"

#include <algorithm>
#include <charconv>

#include "core/bytes.h"
#include "core/text/text.h"
#include "db/engine/lock/header_lock.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/table/open.h"

namespace dv {
namespace {

constexpr char kEndOfMemo = 0x1A;
constexpr size_t kFieldWidth = 10;
constexpr size_t kScanLimit = kLongestMemo + 1;
std::string too_long() { return format("memo content exceeds %zu bytes", kLongestMemo); }

int64_t offset_of(uint64_t block) { return static_cast<int64_t>(block * kMemoBlockSize); }
uint64_t blocks_for(uint64_t bytes) { return (bytes + kMemoBlockSize - 1) / kMemoBlockSize; }

enum class MemoEnd { end_byte, cut_short, scan_limit, read_error };

struct Memo {
  std::string text;
  MemoEnd end;
};

// A gap fills a block to its end. Single zeros elsewhere, which other programs may store, pass as text.
bool runs_into_gap(std::string& text, size_t from) {
  for (size_t next = from + kMemoBlockSize; next <= text.size(); next += kMemoBlockSize) {
    if (text[next - 1] != '\0') continue;
    text.resize(text.find_last_not_of('\0', next - 1) + 1);
    return true;
  }
  return false;
}

// A memo has no length, so it is read in growing pieces until its end shows.
Memo scan(const DataFile& file, uint32_t block) {
  std::string text;
  while (text.size() < kScanLimit) {
    const size_t done = text.size();
    const size_t wanted = std::min(std::max(done * 3, kMemoBlockSize), kScanLimit - done);
    text.resize(done + wanted);
    const platform::Transfer got = file.read(offset_of(block) + static_cast<int64_t>(done), &text[done], wanted);
    text.resize(done + got.count);
    const size_t end = text.find(kEndOfMemo, done);
    text.resize(std::min(end, text.size()));
    if (runs_into_gap(text, done)) return {std::move(text), MemoEnd::cut_short};
    if (end != std::string::npos) return {std::move(text), MemoEnd::end_byte};
    if (!got.moved(wanted)) return {std::move(text), got.error == 0 ? MemoEnd::cut_short : MemoEnd::read_error};
  }
  return {{}, MemoEnd::scan_limit};
}

// The bytes of the blocks that a memo occupies. One without an end byte is not known to own any.
size_t dbt_size(const Memo& memo) {
  return memo.end == MemoEnd::end_byte ? blocks_for(memo.text.size() + 1) * kMemoBlockSize : 0;
}

// The last memo seems to have no end while another process is lengthening it, so that verdict waits for the writer.
Memo scan_as_reader(DbfIdxState& table, uint32_t block) {
  Memo memo = scan(table.dbt, block);
  if (memo.end != MemoEnd::cut_short || table.stat.exclusive) return memo;
  const int64_t lock_byte = table.iLockMode == kOldLockMode ? kOldMemoLock.start : ulDbtLockPos;
  canSetRlockRetry(table.dbt.handle(), one_byte(lock_byte), lock_settings.iModeWaitMs);
  return scan(table.dbt, block);
}

// The header's number is where the last memo ended: the end of the file, or beyond it in a file that was cut short,
// where new memos go behind the cut so that the field of a memo that the cut took finds no other's text there. A number
// further past the end than the longest memo reaches is damage, which would make a file of terabytes, and one before
// the end would lead over memos: the end is taken for both. A file without its header is not written.
std::optional<uint32_t> append_memo(DbfIdxState& table, std::string_view bytes) {
  char header[sizeof(uint32_t)];
  if (!table.dbt.read_all(0, header, sizeof header, "dbt_write() read header")) return std::nullopt;
  const auto size = table.dbt.handle().size();
  const uint64_t end = blocks_for(size.value_or(0)), named = load_le<uint32_t>(header);
  const uint64_t block = named > end && named - end <= blocks_for(kScanLimit) ? named : end;
  const uint64_t next_free = block + blocks_for(bytes.size());
  if (!size || next_free > UINT32_MAX) {
    table.fail("FieldPut()", Err::file_write, "no free block in " + table.dbt.path(), ErrorKind::io);
    return std::nullopt;
  }
  store_le(header, static_cast<uint32_t>(next_free));
  if (!table.dbt.write(offset_of(block), bytes, "dbt_write() write data") ||
      !table.dbt.write(0, {header, sizeof header}, "dbt_write() write header")) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(block);
}

}  // namespace

uint32_t load_memo_block(const char* field) {
  const std::string_view digits = right_trimmed(left_trimmed({field, kFieldWidth}, " \t+"));
  if (digits.empty()) return kNoMemo;  // the blanks of a record whose memo was never written
  uint32_t block = kNoMemo;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), block);
  // No writer leaves anything but a number there. Block 0 is the file's header, where no memo starts: it reads as none.
  const bool is_number = error == std::errc() && end == digits.data() + digits.size();
  return is_number ? block : kNoBlock;
}

void store_memo_block(char* field, uint32_t block) { format("%10u", block).copy(field, kFieldWidth); }

MemoText dbt_read(DbfIdxState& table, uint32_t block) {
  if (!table.dbt.is_open()) {
    table.fail("FieldGet()", Err::no_memo_file, missing_memo_file_text(table, table.pcDbtExt), ErrorKind::fatal);
    return {};
  }
  if (block == kNoMemo) return {"", true};
  if (block == kNoBlock) {
    table.fail("FieldGet()", Err::file_read, table.dbt.path() + ";the memo field names no block", ErrorKind::io);
    return {};
  }
  Memo memo = scan_as_reader(table, block);
  if (memo.end == MemoEnd::scan_limit) {
    table.fail("FieldGet()", Err::no_memory, too_long());
  } else if (memo.end != MemoEnd::end_byte) {
    const char* fault = memo.end == MemoEnd::cut_short ? "is cut short" : "cannot be read";
    table.fail("FieldGet()", Err::file_read,
               format("%s;the memo in block %u %s", table.dbt.path().c_str(), block, fault), ErrorKind::io);
  }
  return {std::move(memo.text), memo.end == MemoEnd::end_byte};
}

std::optional<uint32_t> dbt_write(DbfIdxState& table, uint32_t block, std::string_view text) {
  if (!table.dbt.is_open()) {
    table.fail("FieldPut()", Err::dbf_not_open, table.acAlias, ErrorKind::internal);
    return std::nullopt;
  }
  // Every reader of the file, ours too, takes the first end byte for the end of the memo.
  if (const size_t end = text.find(kEndOfMemo); end != text.npos) {
    table.fail("FieldPut()", Err::illegal_field_value,
               format("memo text holds byte 26 at position %zu;the memo file ends a memo at that byte", end + 1));
    return std::nullopt;
  }
  const std::string bytes = std::string(text) + kEndOfMemo;
  if (bytes.size() > kScanLimit) {
    table.fail("FieldPut()", Err::no_memory, too_long());
    return std::nullopt;
  }
  const MemoLock lock(table, table.dbt, ulDbtLockPos);
  if (!lock) return std::nullopt;
  table.ucRecStat.written = true;
  if (block == kNoMemo) return append_memo(table, bytes);
  const Memo old = scan(table.dbt, block);
  if (bytes.size() > dbt_size(old)) return append_memo(table, bytes);
  if (!table.dbt.overwrite(offset_of(block), bytes, old.text + kEndOfMemo, "dbt_write() write data"))
    return std::nullopt;
  return block;
}

}  // namespace dv
