#include "db/engine/index/index_file.h"

#include <algorithm>

#include "core/file/transfer.h"

namespace dv {
namespace {

// Branches have slots of their own, so that the many leaves cannot push them out: a seek reads one page at most.
constexpr size_t kCachedBranches = 4096;
constexpr size_t kCachedLeaves = 1024;

int64_t offset_of(uint32_t page) { return int64_t{page} * kIndexPageSize; }
std::string_view view_of(const PageBytes& bytes) { return {bytes.data(), bytes.size()}; }

}  // namespace

IndexFile::IndexFile(DataFile file, const IndexPrefix& prefix, const IndexTexts& texts, bool exclusive)
    : header(prefix),
      file_(std::move(file)),
      stored_(prefix),
      texts_(texts),
      keys_(prefix.key_format()),
      layout_{static_cast<int>(prefix.ulMaxKeyPg), static_cast<int>(keys_.length())},
      exclusive_(exclusive),
      asks_for_rebuild_(ends_inside_a_page()),
      cache_(exclusive ? kCachedBranches + kCachedLeaves : 0) {}

int64_t IndexFile::whole_size() const { return own_mark_at_ >= 0 ? own_mark_at_ : file_.handle().size().value_or(0); }

bool IndexFile::size_agrees() const { return whole_size() == offset_of(header.ulHiPg); }

bool IndexFile::ends_inside_a_page() const { return whole_size() % kIndexPageSize != 0; }

bool IndexFile::fail(IndexFault fault) {
  if (!fault_) fault_ = fault;
  return false;
}

bool IndexFile::set_aside_damage() {
  if (fault_.kind != IndexFault::damaged_page || pages_written_) return false;
  fault_ = {};
  asks_for_rebuild_ = true;
  return true;
}

bool IndexFile::diIdxReadHd() {
  if (fault_ || exclusive_) return !fault_;
  char bytes[kIndexPrefixSize];
  if (!file_.read(0, bytes, sizeof bytes).moved(sizeof bytes)) return fail({IndexFault::damaged_page});
  const IndexPrefix found = IndexPrefix::load(bytes);
  if (!found.has_same_keys(header) || found.flaw()) return fail({IndexFault::damaged_page});
  header = stored_ = found;
  return true;
}

bool IndexFile::diIdxWriteHd() {
  if (fault_) return false;
  if (header != stored_) {
    IndexPrefix restamped = stored_;
    restamped.ucDbfWrCnt = header.ucDbfWrCnt;
    char bytes[kIndexPrefixSize];
    header.store(bytes);
    if (!write(0, {bytes, sizeof bytes})) {
      lost_only_counter_ = restamped == header;
      return false;
    }
    stored_ = header;
  }
  remove_own_mark();
  return true;
}

// The mark stands behind every page that the change may write, before the page is: a page at the end does not cover it.
bool IndexFile::mark_before_writing(uint32_t number) {
  if (!exclusive_ || asks_for_rebuild_ || fault_) return !fault_;
  const int64_t pages = whole_size();
  if (own_mark_at_ < 0 && pages % kIndexPageSize != 0) return true;  // marked already by a fault
  const int64_t end = std::max(pages, offset_of(number + 1));
  if (end == own_mark_at_) return true;
  const platform::Status marked = file_.truncate(end + 1);
  if (!marked) return fail({IndexFault::failed_write, number, marked.error()});
  own_mark_at_ = end;
  return true;
}

// A disk that refuses leaves the mark, and the next open asks for a rebuild that was not needed.
void IndexFile::remove_own_mark() {
  if (own_mark_at_ >= 0 && file_.truncate(own_mark_at_)) own_mark_at_ = -1;
}

bool IndexFile::write_change(const IndexPage& page) {
  return mark_before_writing(page.number) && write_run({&page, 1});
}

std::unique_ptr<IndexPage>& IndexFile::cache_slot(uint32_t number, bool is_leaf) {
  return cache_[is_leaf ? kCachedBranches + number % kCachedLeaves : number % kCachedBranches];
}

void IndexFile::uncache(uint32_t number) {
  if (!exclusive_) return;
  for (const bool is_leaf : {false, true}) {
    if (const auto& slot = cache_slot(number, is_leaf); slot && slot->number == number) slot->number = 0;
  }
}

void IndexFile::convert(IndexPage& page) const {
  if ((header.ucStat & kBigEndian) == 0) return;
  const bool portable = keys_.type() == KeyType::number && (header.ucStat & kPortableDoubles) != 0;
  page.swap_byte_order(keys_.type() != KeyType::text && !portable);
}

// A page that cannot be read whole is left empty.
bool IndexFile::read(uint32_t number, IndexPage& page) {
  page.prepare_for(layout_, number);
  const auto reading = DataFile::Reading::scattered;
  const bool whole = number >= kFirstTreePage && number < header.ulHiPg &&
                     file_.read(offset_of(number), page.bytes.data(), kIndexPageSize, reading).moved(kIndexPageSize);
  if (!whole) return page = IndexPage(layout_, number), false;
  convert(page);
  return true;
}

bool IndexFile::write(uint32_t number, std::string_view bytes) {
  if (fault_) return false;
  const platform::Transfer put = file_.try_write(offset_of(number), bytes);
  return put.moved(bytes.size()) || fail({IndexFault::failed_write, number, put.error});
}

// A view of the file serves the many leaves as fast as copies of them would. Branches are kept all the same, so that
// they are checked only once.
bool IndexFile::caches(uint32_t number, bool is_leaf) const {
  return exclusive_ && number != 0 && !(is_leaf && file_.is_mapped());
}

bool IndexFile::diIdxReadPg(uint32_t number, bool is_leaf, IndexPage& page) {
  if (fault_) return false;
  std::unique_ptr<IndexPage>* const slot = caches(number, is_leaf) ? &cache_slot(number, is_leaf) : nullptr;
  if (slot && *slot && (*slot)->number == number) return page = **slot, true;
  if (!read(number, page) || !page.is_sound(is_leaf, header.ulHiPg)) return fail({IndexFault::damaged_page, number});
  if (slot) {
    if (!*slot) *slot = std::make_unique<IndexPage>();
    **slot = page;
  }
  return true;
}

bool IndexFile::diIdxWritePg(const IndexPage& page) {
  uncache(page.number);
  if (!write_change(page)) return false;
  if (exclusive_ && page.is_sound(page.is_leaf(), header.ulHiPg)) {
    if (const auto& slot = cache_slot(page.number, page.is_leaf())) *slot = page;
  }
  return true;
}

bool IndexFile::diIdxGetNewPg(IndexPage& page) {
  const uint32_t number = header.ulFreePg;
  if (number == 0) {
    if (header.ulHiPg == UINT32_MAX) return fail({IndexFault::failed_write, header.ulHiPg, EFBIG});
    // A page at the end would cover the mark of a change that another user could not finish, or the pages that such
    // a change wrote without counting them, which the tree may already lead to.
    const int64_t size = whole_size();
    if (size % kIndexPageSize != 0 || size > offset_of(header.ulHiPg)) {
      return fail({IndexFault::damaged_page, header.ulHiPg});
    }
    page = IndexPage(layout_, header.ulHiPg++);
    return true;
  }
  if (!read(number, page)) return fail({IndexFault::damaged_page, number});
  const auto next = load_le<uint32_t>(page.bytes.data());
  store_le<uint32_t>(page.bytes.data(), 0);
  // Anything else in it means that the chain has led into the tree.
  if (next >= header.ulHiPg || next == number || page.bytes != PageBytes{}) {
    return fail({IndexFault::damaged_page, number});
  }
  header.ulFreePg = next;
  return true;
}

bool IndexFile::diIdxFreePg(uint32_t number) {
  IndexPage page(layout_, number);
  store_le(page.bytes.data(), std::exchange(header.ulFreePg, number));
  uncache(number);
  return write_change(page);
}

// The mark comes first: until page 0 is written, that of the old tree stands before pages that are no longer its own.
bool IndexFile::start_afresh(uint32_t pages) {
  if (fault_.kind == IndexFault::closed) return false;
  fault_ = {};
  lost_only_counter_ = false;
  asks_for_rebuild_ = false;
  header.forget_tree();
  for (auto& slot : cache_) slot.reset();
  own_mark_at_ = -1;
  const platform::Status marked = file_.truncate(offset_of(pages) + 1);
  // Where the old pages are written over, the mark is on the disk before them.
  return (marked || fail({IndexFault::failed_write, 0, marked.error()})) && write_first_page() && put_on_disk();
}

bool IndexFile::write_run(std::span<const IndexPage> pages) {
  std::string bytes;
  bytes.reserve(pages.size() * kIndexPageSize);
  for (IndexPage page : pages) {
    if (page.misuse() != PageMisuse::none) {
      return fail({IndexFault::misused_page, page.number, static_cast<int>(page.misuse())});
    }
    convert(page);
    bytes += view_of(page.bytes);
  }
  header.usIdxWrCnt = static_cast<uint16_t>(header.usIdxWrCnt + pages.size());
  pages_written_ = true;
  return write(pages.front().number, bytes);
}

bool IndexFile::write_first_page() {
  PageBytes page = texts_.page();
  header.store(page.data());
  stored_ = header;
  return write(0, view_of(page));
}

// The pages are on the disk before the mark goes.
bool IndexFile::finish_build() {
  if (!write_first_page() || !put_on_disk()) return false;
  const platform::Status unmarked = file_.truncate(offset_of(header.ulHiPg));
  return unmarked || fail({IndexFault::failed_write, header.ulHiPg, unmarked.error()});
}

bool IndexFile::put_on_disk() {
  const platform::Status synced = vgsSyncFile(file_.handle());
  if (!synced) return fail({IndexFault::failed_write, 0, synced.error()});
  file_.mark_synced();
  return true;
}

// This process's own mark becomes one that it does not take away.
platform::Status IndexFile::mark_as_suspect() {
  own_mark_at_ = -1;
  const int64_t size = file_.handle().size().value_or(0);
  if (size > 0 && size % kIndexPageSize == 0) return file_.truncate(size + 1);
  return {};
}

}  // namespace dv
