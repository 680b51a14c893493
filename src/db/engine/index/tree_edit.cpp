#include "db/engine/index/tree_edit.h"

#include <algorithm>

#include "db/engine/index/tree_bounds.h"

namespace dv {
namespace {

// A neighbour with fewer would be full again at once.
constexpr int kFreeSlotsWorthShifting = 3;

// A page of the path and a neighbour, seen as one row of entries with the parent's separator between them. Whatever
// moves, the path keeps to its place in that row.
class Neighbours {
 public:
  // Of the page at `depth` of the path, below the root.
  Neighbours(IndexFile& file, TreePath& path, size_t depth)
      : file_(file), way_(std::span(path).first(depth)), parent_(path[depth - 1]), level_(path[depth]) {}

  // Takes the right neighbour, or for the last child the left.
  bool read() {
    const bool path_is_left = parent_.index < parent_.page.count();
    separator_ = path_is_left ? parent_.index : parent_.index - 1;
    (path_is_left ? left_ : right_) = level_.page;
    const int other = path_is_left ? separator_ + 1 : separator_;
    IndexPage& read = path_is_left ? right_ : left_;
    if (!file_.diIdxReadPg(parent_.page.child(other), level_.page.is_leaf(), read)) return false;
    place_ = path_is_left ? level_.index : left_.count() + 1 + level_.index;
    const bool in_place = left_.number != right_.number && lies_within(file_, read, bounds_of_child(way_, other));
    return in_place || file_.fail({IndexFault::damaged_page, read.number});
  }

  int keys() const { return left_.count() + right_.count(); }

  // Evens them out.
  bool diIdxShift() {
    const int surplus = left_.count() - right_.count();
    for (int n = std::max(std::abs(surplus) / 2, 1); n > 0; --n) surplus < 0 ? move_one_left() : move_one_right();
    return write_all();
  }

  // Gives the upper half of the path's page to a new right neighbour. It needs no `read`.
  bool diIdxSplit() {
    if (!file_.diIdxGetNewPg(right_)) return false;
    left_ = level_.page;
    separator_ = parent_.index;
    place_ = level_.index;
    const int last = left_.count() - 1;
    right_.set_child(0, left_.child(last + 1));
    parent_.page.insert(separator_, left_.entry(last), right_.number);
    left_.erase(last);
    while (left_.count() > file_.layout().half()) move_one_right();
    return write_all();
  }

  // Leaves all in the left page. A parent that has lost its last key is not written.
  bool diIdxMerge() {
    left_.append(parent_.page.entry(separator_), right_.child(0));
    for (int i = 0; i < right_.count(); ++i) left_.append(right_.entry(i), right_.child(i + 1));
    parent_.page.erase(separator_);
    follow();
    return file_.diIdxWritePg(left_) && (parent_.page.count() == 0 || file_.diIdxWritePg(parent_.page)) &&
           file_.diIdxFreePg(right_.number);
  }

 private:
  void move_one_left() {
    left_.append(parent_.page.entry(separator_), right_.child(0));
    parent_.page.set_entry(separator_, right_.entry(0));
    right_.erase(0, Side::left);
  }

  void move_one_right() {
    const int last = left_.count() - 1;
    right_.insert(0, parent_.page.entry(separator_), left_.child(last + 1), Side::left);
    parent_.page.set_entry(separator_, left_.entry(last));
    left_.erase(last);
  }

  void follow() {
    const bool in_left = place_ <= left_.count();
    parent_.index = in_left ? separator_ : separator_ + 1;
    level_ = in_left ? PathLevel{left_, place_} : PathLevel{right_, place_ - left_.count() - 1};
  }

  bool write_all() {
    follow();
    return file_.diIdxWritePg(right_) && file_.diIdxWritePg(parent_.page) && file_.diIdxWritePg(left_);
  }

  IndexFile& file_;
  std::span<const PathLevel> way_;  // down to the parent
  PathLevel &parent_, &level_;
  IndexPage left_, right_;
  int separator_ = 0;
  int place_ = 0;
};

// The root keeps its number: its entries move to a new page below, which is then split.
bool split_root(IndexFile& file, TreePath& path) {
  IndexPage lowered;
  if (!file.diIdxGetNewPg(lowered)) return false;
  IndexPage root(file.layout(), std::exchange(path[0].page.number, lowered.number));
  root.set_child(0, lowered.number);
  path.insert(path.begin(), {root});
  ++file.header.ucLevels;
  return Neighbours(file, path, 1).diIdxSplit();
}

bool make_room(IndexFile& file, TreePath& path) {
  const int most = file.layout().most_keys;
  if (path[0].page.count() == most && !split_root(file, path)) return false;
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i].page.count() < most) continue;
    Neighbours pair(file, path, i);
    if (!pair.read()) return false;
    if (!(2 * most - pair.keys() >= kFreeSlotsWorthShifting ? pair.diIdxShift() : pair.diIdxSplit())) return false;
  }
  return true;
}

bool make_keys_to_spare(IndexFile& file, TreePath& path) {
  const PageLayout layout = file.layout();
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i].page.count() > layout.half()) continue;
    Neighbours pair(file, path, i);
    if (!pair.read() || !(pair.keys() < layout.most_keys ? pair.diIdxMerge() : pair.diIdxShift())) return false;
  }
  if (path[0].page.count() > 0) return true;
  file.header.ulRootPg = path[1].page.number;
  --file.header.ucLevels;
  return file.diIdxFreePg(path[0].page.number);
}

bool plant_root(IndexFile& file, TreePath& path) {
  path.assign(1, {});
  if (!file.diIdxGetNewPg(path[0].page)) return false;
  file.header.ulRootPg = path[0].page.number;
  file.header.ucLevels = 1;
  return true;
}

// Overwrites the entry of a branch with the one before it, which is in a leaf, and leaves the cursor there.
bool replace_by_predecessor(IndexFile& file, IndexCursor& cursor) {
  const size_t depth = cursor.depth();
  if (!cursor.previous()) return false;
  const IndexEntry predecessor = cursor.entry();
  PathLevel& branch = cursor.take_path()[depth - 1];
  branch.page.set_entry(branch.index, predecessor);
  return file.diIdxWritePg(branch.page);
}

bool publish(IndexFile& file) { return file.is_exclusive() || file.diIdxWriteHd(); }

}  // namespace

bool insert_entry(IndexFile& file, IndexCursor& cursor, IndexEntry entry) {
  TreePath& path = cursor.take_path();
  if (file.fault() || !(file.is_empty() ? plant_root(file, path) : make_room(file, path))) return false;
  PathLevel& leaf = path.back();
  leaf.page.insert(leaf.index, entry);
  if (!file.diIdxWritePg(leaf.page)) return false;
  ++file.header.ulKeyCnt;
  return publish(file);
}

bool erase_entry(IndexFile& file, IndexCursor& cursor) {
  if (cursor.depth() < file.header.ucLevels && !replace_by_predecessor(file, cursor)) return false;
  TreePath& path = cursor.take_path();
  if (!make_keys_to_spare(file, path)) return false;
  PathLevel& leaf = path.back();
  leaf.page.erase(leaf.index);
  // Only the root can run empty.
  const bool was_last = leaf.page.count() == 0;
  if (was_last != (file.header.ulKeyCnt == 1)) return file.fail({IndexFault::damaged_page, leaf.page.number});
  if (!(was_last ? file.diIdxFreePg(leaf.page.number) : file.diIdxWritePg(leaf.page))) return false;
  if (was_last) file.header.ucLevels = 0;
  --file.header.ulKeyCnt;
  return publish(file);
}

}  // namespace dv
