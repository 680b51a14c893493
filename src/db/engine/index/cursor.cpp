#include "db/engine/index/cursor.h"

#include <algorithm>
#include <cstdlib>

#include "db/engine/index/tree_bounds.h"

namespace dv {
namespace {

// Equal numbers may stand in either order, so where a page's keys reach its bounds within the tolerance, the bounds
// cannot tell its places apart and its parent has to name it once. The bounds of other keys leave it outside one place.
bool is_named_once(const KeyFormat& keys, const PathLevel& parent, const IndexPage& page, const EntryBounds& bounds) {
  const bool reaches_a_bound = keys.type() == KeyType::number &&
                               ((bounds.low && keys.are_close(bounds.low->key, page.entry(0).key)) ||
                                (bounds.high && keys.are_close(page.entry(page.count() - 1).key, bounds.high->key)));
  if (!reaches_a_bound) return true;
  for (int i = 0; i <= parent.page.count(); ++i) {
    if (i != parent.index && parent.page.child(i) == page.number) return false;
  }
  return true;
}

}  // namespace

bool IndexCursor::enter(uint32_t page) {
  pxPath.emplace_back();
  if (file_.diIdxReadPg(page, at_leaf(), pxPath.back().page) && is_in_place() && is_first_entry(page)) return true;
  pxPath.back().page = IndexPage(file_.layout(), page);
  reset();
  return false;
}

bool IndexCursor::is_in_place() {
  const auto above = std::span<const PathLevel>(pxPath).first(pxPath.size() - 1);
  if (above.empty()) return true;
  const IndexPage& page = pxPath.back().page;
  const EntryBounds bounds = bounds_of_child(above, above.back().index);
  if (lies_within(file_, page, bounds) && is_named_once(file_.keys(), above.back(), page, bounds)) return true;
  return file_.fail({IndexFault::damaged_page, page.number});
}

void IndexCursor::begin_walk() {
  if (++walk_ != 0) return;
  std::ranges::fill(walk_of_page_, 0);
  walk_ = 1;
}

void IndexCursor::head(Side side) {
  if (side != heading_) begin_walk();
  heading_ = side;
}

// A page that two parents name, or a parent twice, lies within the bounds of both places where its keys are all one
// number, and only a walk that comes to it again can tell. The page has been read, so it lies within the file, whatever
// count of pages the header claims.
bool IndexCursor::is_first_entry(uint32_t page) {
  if (page >= walk_of_page_.size()) walk_of_page_.resize(size_t{page} + 1);
  if (walk_of_page_[page] == walk_) return file_.fail({IndexFault::damaged_page, page});
  walk_of_page_[page] = walk_;
  return true;
}

bool IndexCursor::start_at_root() {
  reset();
  pxPath.clear();
  distance_ = 0;
  begin_walk();
  writes_seen_ = file_.header.usIdxWrCnt;
  return !file_.is_empty() && enter(file_.header.ulRootPg);
}

// Through the current child, and then along that edge of its subtree.
bool IndexCursor::descend_to_gap(Side side) {
  while (!at_leaf()) {
    if (!diIdxDownLevel()) return false;
    if (side == Side::right) pxPath.back().index = pxPath.back().page.count();
  }
  return true;
}

// From a gap in a leaf to the entry on that side of it, which at the leaf's edge is in a page above.
bool IndexCursor::leave_gap(Side side) {
  reset();
  const auto at_edge = [&](const PathLevel& level) {
    return level.index == (side == Side::right ? level.page.count() : 0);
  };
  while (!pxPath.empty() && at_edge(pxPath.back())) pxPath.pop_back();
  if (pxPath.empty() || file_.fault()) return false;
  PathLevel& level = pxPath.back();
  if (side == Side::left) --level.index;
  distance_ += side == Side::right ? 1 : -1;
  if (std::abs(distance_) > file_.header.ulKeyCnt || !follows_its_neighbour(level, side))
    return file_.fail({IndexFault::damaged_page, level.page.number});
  state_ = State::on_entry;
  return true;
}

// The entry and the one beside it in its page on the side that the move came from, which the move has just passed.
// Between pages the bounds of the page entered hold the order.
bool IndexCursor::follows_its_neighbour(const PathLevel& level, Side side) const {
  const IndexPage& page = level.page;
  const WrittenOrder& order = file_.written_order();
  if (side == Side::right) return level.index == 0 || order.may_precede(page.entry(level.index - 1), entry());
  return level.index + 1 == page.count() || order.may_precede(entry(), page.entry(level.index + 1));
}

bool IndexCursor::first() {
  heading_ = Side::right;
  return start_at_root() && descend_to_gap(Side::left) && leave_gap(Side::right);
}

bool IndexCursor::last() {
  heading_ = Side::left;
  if (!start_at_root()) return false;
  pxPath.back().index = pxPath.back().page.count();
  return descend_to_gap(Side::right) && leave_gap(Side::left);
}

bool IndexCursor::next() {
  if (state_ == State::nowhere) return false;
  head(Side::right);
  if (is_on_entry()) ++pxPath.back().index;
  return descend_to_gap(Side::left) && leave_gap(Side::right);
}

bool IndexCursor::previous() {
  if (state_ == State::nowhere) return false;
  head(Side::left);
  return descend_to_gap(Side::right) && leave_gap(Side::left);
}

// `compare(entry)` is negative when what is wanted stands before the entry. True when it answered 0.
//
// Each entry that the halving meets is held against the last one met on the side that it closes, which has to stand
// beyond it: so entries out of order in a page stop the search where it meets them, rather than sending it astray.
template <class Compare>
bool IndexCursor::search(Compare compare) {
  const WrittenOrder& written = file_.written_order();
  for (bool entered = start_at_root(); entered; entered = diIdxDownLevel()) {
    PathLevel& level = pxPath.back();
    const IndexPage& page = level.page;
    const int count = page.count();
    for (int end = count; level.index < end;) {
      const int middle = (level.index + end) / 2;
      const IndexEntry met = page.entry(middle);
      const int order = compare(met);
      if (order == 0) {
        level.index = middle;
        state_ = State::on_entry;
        return true;
      }
      const bool in_order = order < 0 ? end == count || written.may_precede(met, page.entry(end))
                                      : level.index == 0 || written.may_precede(page.entry(level.index - 1), met);
      if (!in_order) return file_.fail({IndexFault::damaged_page, page.number}), reset(), false;
      order < 0 ? end = middle : level.index = middle + 1;
    }
    if (at_leaf()) {
      state_ = State::in_gap;
      break;
    }
  }
  return false;
}

bool IndexCursor::diIdxSeekKey(std::string_view key) {
  search([&](IndexEntry entry) { return file_.keys().compare(key, entry.key) > 0 ? 1 : -1; });
  return next();
}

bool IndexCursor::diIdxSeekExactKey(IndexEntry wanted) {
  return search([&](IndexEntry entry) { return file_.keys().compare(wanted, entry); });
}

bool IndexCursor::find(IndexEntry wanted) {
  if (diIdxSeekExactKey(wanted)) return true;
  if (file_.keys().type() != KeyType::number) return false;
  for (const auto step : {&IndexCursor::next, &IndexCursor::previous}) {
    while ((this->*step)() && file_.keys().are_close(wanted.key, entry().key)) {
      if (entry().record == wanted.record) return true;
    }
    diIdxSeekExactKey(wanted);
  }
  return false;
}

// The count of writes cannot tell: it has only 16 bits.
bool IndexCursor::path_is_current() {
  const size_t levels = file_.header.ucLevels;
  if (file_.is_empty() || pxPath.size() > levels || pxPath[0].page.number != file_.header.ulRootPg) return false;
  if (writes_seen_ != file_.header.usIdxWrCnt) return false;
  IndexPage now;
  for (size_t i = 0; i < pxPath.size(); ++i) {
    const IndexPage& kept = pxPath[i].page;
    if (!file_.diIdxReadPg(kept.number, i + 1 == levels, now) || now.bytes != kept.bytes) return false;
  }
  return true;
}

bool IndexCursor::is_still_on(uint32_t record) {
  return is_on_entry() && entry().record == record && (file_.is_exclusive() || path_is_current());
}

}  // namespace dv
