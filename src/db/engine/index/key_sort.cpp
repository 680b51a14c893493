#include "db/engine/index/key_sort.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/status.h"
#include "core/trace/trace.h"
#include "core/util/format.h"

namespace dv {
namespace {

// An entry is its record number and then its key.
constexpr size_t kRecordSize = sizeof(uint32_t);
constexpr size_t kWriteSize = size_t{256} * 1024;

}  // namespace

void log_index_step(const std::string& text) {
  if (vgsRuntimeStatus.profiling) vgs_proflog(text.c_str());
}

KeySort::KeySort(const KeyFormat& keys, uint32_t most_entries)
    : keys_(keys), entry_size_(kRecordSize + keys.length()), capacity_(index_buffer_size / entry_size_ * entry_size_) {
  log_index_step("diKeySortInit()");
  // The merge needs room for an entry of each run.
  const uint64_t per_run = capacity_ / entry_size_;
  feasible_ = per_run > 0 && most_entries <= per_run * per_run;
  buffer_.reserve(std::min(capacity_, most_entries * entry_size_));
}

IndexEntry KeySort::entry_at(const char* entry) const {
  return {{entry + kRecordSize, keys_.length()}, load_le<uint32_t>(entry)};
}

bool KeySort::precedes(const Item& a, const Item& b) const {
  return a.rank != b.rank ? a.rank < b.rank : keys_.compare(entry_at(a.entry), entry_at(b.entry)) < 0;
}

auto KeySort::heap_order() const {
  return [this](const Run* a, const Run* b) { return precedes(b->head, a->head); };
}

char* KeySort::diKeySortPush(uint32_t record) {
  if (buffer_.size() == capacity_) {
    log_index_step("diKeySortPush()");
    if (!diKeySortAndSave(true)) return nullptr;
  }
  buffer_.resize(buffer_.size() + entry_size_);
  char* const entry = buffer_.data() + buffer_.size() - entry_size_;
  store_le(entry, record);
  ++count_;
  return entry + kRecordSize;
}

bool KeySort::diKeySortAndSave(bool write) {
  log_index_step("diKeySortAndSave()");
  sorted_.clear();
  sorted_.reserve(buffer_.size() / entry_size_);
  for (size_t at = 0; at < buffer_.size(); at += entry_size_) sorted_.push_back(item_at(&buffer_[at]));
  log_index_step(format("- qsort() for %zu keys", sorted_.size()));
  // A merge sort, because the order of numbers is not transitive, and std::sort could then run out of bounds.
  std::stable_sort(sorted_.begin(), sorted_.end(), [this](const Item& a, const Item& b) { return precedes(a, b); });
  if (write && !save_run()) return false;
  log_index_step("- done");
  return true;
}

bool KeySort::save_run() {
  log_index_step("- writting keys to file");
  if (!file_.is_open()) {
    auto opened = platform::File::open_anonymous();
    if (!opened) return error_ = opened.error(), false;
    file_ = std::move(*opened);
  }
  const int64_t start = runs_.empty() ? 0 : runs_.back().end;
  int64_t end = start;
  std::string bytes;
  for (const Item& item : sorted_) {
    bytes.append(item.entry, entry_size_);
    if (bytes.size() < kWriteSize && &item != &sorted_.back()) continue;
    const platform::Transfer put = file_.write_at(end, bytes);
    if (!put.moved(bytes.size())) return error_ = put.error ? put.error : EIO, false;
    end += static_cast<int64_t>(bytes.size());
    bytes.clear();
  }
  runs_.push_back({start, end});
  buffer_.clear();
  return true;
}

bool KeySort::read_chunk(Run& run) {
  run.chunk.resize(std::min(chunk_size_, static_cast<size_t>(run.end - run.offset)));
  const platform::Transfer got = file_.read_at(run.offset, run.chunk.data(), run.chunk.size());
  if (!got.moved(run.chunk.size())) return error_ = got.error ? got.error : EIO, false;
  run.offset += static_cast<int64_t>(run.chunk.size());
  run.head = item_at(run.chunk.data());
  return true;
}

bool KeySort::diKeySortPreparePop() {
  log_index_step("diKeySortPreparePop()");
  if (!diKeySortAndSave(!runs_.empty())) return false;
  if (runs_.empty()) return true;
  std::vector<char>().swap(buffer_);
  std::vector<Item>().swap(sorted_);
  chunk_size_ = std::max<size_t>(capacity_ / entry_size_ / runs_.size(), 1) * entry_size_;
  for (Run& run : runs_) {
    if (!read_chunk(run)) return false;
    heap_.push_back(&run);
  }
  std::make_heap(heap_.begin(), heap_.end(), heap_order());
  return true;
}

// Drops the entry in front.
bool KeySort::advance_merge() {
  std::pop_heap(heap_.begin(), heap_.end(), heap_order());
  Run& run = *heap_.back();
  const char* const following = run.head.entry + entry_size_;
  if (following < run.chunk.data() + run.chunk.size()) {
    run.head = item_at(following);
  } else if (run.offset == run.end) {
    heap_.pop_back();
    return !heap_.empty();
  } else if (!read_chunk(run)) {
    return false;
  }
  std::push_heap(heap_.begin(), heap_.end(), heap_order());
  return true;
}

std::optional<IndexEntry> KeySort::diKeySortPop() {
  if (popped_ == count_ || error_ != 0) return std::nullopt;
  if (runs_.empty()) return entry_at(sorted_[popped_++].entry);
  if (popped_++ > 0 && !advance_merge()) return std::nullopt;
  return entry_at(heap_.front()->head.entry);
}

}  // namespace dv
