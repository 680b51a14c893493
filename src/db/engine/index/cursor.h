// A position in an index tree: on an entry, in the gap between two, or nowhere. It holds copies of the pages on the way
// there. A move that answers false has run off an end or met a fault of the file, and leaves the cursor nowhere.
#pragma once

#include <vector>

#include "db/engine/index/index_file.h"

namespace dv {

struct PathLevel {
  // For the read that comes next.
  PathLevel() : page(IndexPage::ForOverwrite{}) {}
  PathLevel(const IndexPage& kept, int at = 0) : page(kept), index(at) {}

  IndexPage page;
  int index = 0;  // at the last level the entry, or the gap before it; above, the child that the path goes through
};

// From the root down.
using TreePath = std::vector<PathLevel>;

class IndexCursor {
 public:
  explicit IndexCursor(IndexFile& file) : file_(file) {}

  bool is_on_entry() const { return state_ == State::on_entry; }
  // Only while it is. The view is good until the next move.
  IndexEntry entry() const { return pxPath.back().page.entry(pxPath.back().index); }
  size_t depth() const { return pxPath.size(); }
  void reset() { state_ = State::nowhere; }

  bool first();
  bool last();
  bool next();
  bool previous();

  // To the first entry whose key does not stand before `key`.
  bool diIdxSeekKey(std::string_view key);
  // To that entry. When there is none it answers false, and stands in the gap of a leaf where the entry belongs.
  bool diIdxSeekExactKey(IndexEntry wanted);
  // The same, but also finds a number that the tolerance has let stray from its place.
  bool find(IndexEntry wanted);

  // Whether it is on that record's entry in the file as it is now.
  bool is_still_on(uint32_t record);

  // For a change to the tree, after which the cursor is nowhere.
  TreePath& take_path() { return reset(), pxPath; }

 private:
  enum class State { nowhere, on_entry, in_gap };

  bool at_leaf() const { return pxPath.size() >= file_.header.ucLevels; }
  bool enter(uint32_t page);
  // A walk goes one way from where it starts or turns. It enters no page twice: each has one place in the tree.
  void begin_walk();
  void head(Side side);
  bool is_first_entry(uint32_t page);
  // Whether the page just entered lies within the bounds that the pages above give it, and its parent names it once.
  bool is_in_place();
  bool start_at_root();
  bool diIdxDownLevel() { return enter(pxPath.back().page.child(pxPath.back().index)); }
  bool descend_to_gap(Side side);
  bool leave_gap(Side side);
  bool follows_its_neighbour(const PathLevel& level, Side side) const;
  template <class Compare>
  bool search(Compare compare);
  bool path_is_current();

  IndexFile& file_;
  TreePath pxPath;
  State state_ = State::nowhere;
  int64_t distance_ = 0;  // from where it started; pages that lead into each other take it beyond the number of keys
  std::vector<uint32_t> walk_of_page_;  // the walk that last entered each page, by page number
  uint32_t walk_ = 0;                   // never 0 once one has begun
  Side heading_ = Side::right;
  uint16_t writes_seen_ = 0;
};

}  // namespace dv
