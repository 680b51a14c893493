#include "db/engine/memo/dbv.h"

#include <algorithm>
#include <new>

#include "core/bytes.h"
#include "db/engine/lock/header_lock.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/table/open.h"
#include "platform/clock.h"

namespace dv {
namespace {

enum FieldOffset { kOffset = 0, kLength = 4, kKind = 8, kEnd = 9 };

constexpr char kPackedMark = 'Z', kPlainMark = 0x1A;
constexpr int64_t kHeaderSize = 32;
constexpr int64_t kSlotHeadSize = 8;

bool lies_within(int64_t file_size, uint32_t offset, uint32_t length) {
  return offset >= kHeaderSize && offset + kSlotHeadSize + length <= file_size;
}

struct Slot {
  uint32_t capacity;
  std::string bytes;
  bool refused = false;  // there was no room for them
};

// Nothing when the file has no slot with that many bytes there.
std::optional<Slot> read_slot(const DataFile& file, int64_t file_size, const DbvReference& value) {
  if (value.length > kMaxText || !lies_within(file_size, value.offset, value.length)) return std::nullopt;
  std::string slot;
  try {
    slot.resize(kSlotHeadSize + value.length);
  } catch (const std::bad_alloc&) {
    return Slot{.capacity = 0, .bytes = {}, .refused = true};
  }
  if (!file.read(value.offset, slot.data(), slot.size()).moved(slot.size())) return std::nullopt;
  const auto capacity = load_le<uint32_t>(slot.data());
  if (value.length > capacity) return std::nullopt;
  return Slot{.capacity = capacity, .bytes = std::move(slot.erase(0, kSlotHeadSize))};
}

std::optional<uint32_t> append_slot(DbfIdxState& table, int64_t file_size, std::string_view bytes) {
  const int64_t offset = std::max(file_size, kHeaderSize);
  if (offset > UINT32_MAX) {
    table.fail("FieldPut()", Err::file_write, "no room in " + table.dbv.path(), ErrorKind::io);
    return std::nullopt;
  }
  std::string slot(kSlotHeadSize, '\0');
  store_le(slot.data(), static_cast<uint32_t>(bytes.size()));
  if (!table.dbv.write(offset, slot.append(bytes), "DbvWrite() write .dbv file")) return std::nullopt;
  return static_cast<uint32_t>(offset);
}

bool has_file(DbfIdxState& table) {
  return table.dbv.is_open() ||
         table.fail("FieldGet()", Err::no_memo_file, missing_memo_file_text(table, table.pcDbvExt), ErrorKind::fatal);
}

}  // namespace

DbvReference DbvReference::load(const char* field) {
  return {load_le<uint32_t>(field + kOffset), load_le<uint32_t>(field + kLength), field[kKind],
          field[kEnd] == kPackedMark};
}

void DbvReference::store(char* field) const {
  store_le(field + kOffset, offset);
  store_le(field + kLength, length);
  field[kKind] = kind;
  field[kEnd] = packed ? kPackedMark : kPlainMark;
}

std::optional<std::string> DbvRead(DbfIdxState& table, const DbvReference& value) {
  if (value.offset == 0) return "";
  if (!has_file(table)) return std::nullopt;
  std::optional<Slot> slot = read_slot(table.dbv, table.dbv.handle().size().value_or(0), value);
  if (slot && !slot->refused) return std::move(slot->bytes);
  if (slot) {
    table.fail("FieldGet()", Err::no_memory,
               format("%s;no memory for the %u bytes at %u", table.dbv.path().c_str(), value.length, value.offset));
    return std::nullopt;
  }
  table.fail("FieldGet()", Err::file_read,
             format("%s;has no %u bytes at %u", table.dbv.path().c_str(), value.length, value.offset), ErrorKind::io);
  return std::nullopt;
}

std::optional<uint32_t> DbvWrite(DbfIdxState& table, const DbvReference& old, std::string_view bytes) {
  if (!table.dbv.is_open()) {
    table.fail("FieldPut()", Err::dbf_not_open, table.acAlias, ErrorKind::internal);
    return std::nullopt;
  }
  const MemoLock lock(table, table.dbv, ulDbvLockPos);
  if (!lock) return std::nullopt;
  const int64_t size = table.dbv.handle().size().value_or(INT64_MAX);
  table.ucRecStat.written = table.stat.dbv_changed = true;
  // A damaged reference owns nothing: writing through it could hit the header or another value.
  const std::optional<Slot> slot = read_slot(table.dbv, size, old);
  const bool fits = slot && bytes.size() <= slot->capacity && lies_within(size, old.offset, slot->capacity);
  if (!fits) return append_slot(table, size, bytes);
  if (!table.dbv.overwrite(old.offset + kSlotHeadSize, bytes, slot->bytes, "DbvWrite() write data"))
    return std::nullopt;
  return old.offset;
}

bool DbvWriteHdr(DbfIdxState& table) {
  if (!has_file(table)) return false;
  const platform::LocalTime now = platform::local_time();
  std::string header =
      format("%04d%02d%02d%02d:%02d:%02d\x05\x1A", now.year, now.month, now.day, now.hour, now.minute, now.second);
  header.resize(kHeaderSize);
  table.ucRecStat.written = true;
  table.stat.dbv_changed = false;
  return table.dbv.write(0, header, "DbvWriteHdr() = write .dbv header");
}

}  // namespace dv
