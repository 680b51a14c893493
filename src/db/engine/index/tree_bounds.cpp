#include "db/engine/index/tree_bounds.h"

#include <algorithm>

namespace dv {

EntryBounds bounds_of_child(std::span<const PathLevel> way, int child) {
  EntryBounds bounds;
  for (size_t level = way.size(); level-- > 0 && !(bounds.low && bounds.high);) {
    const IndexPage& page = way[level].page;
    const int through = level + 1 == way.size() ? child : way[level].index;
    if (!bounds.low && through > 0) bounds.low = page.entry(through - 1);
    if (!bounds.high && through < page.count()) bounds.high = page.entry(through);
  }
  return bounds;
}

bool lies_within(const IndexFile& file, const IndexPage& page, const EntryBounds& bounds) {
  const WrittenOrder& order = file.written_order();
  const int last = page.count() - 1;
  return (!bounds.low || order.may_precede(*bounds.low, page.entry(0))) &&
         (!bounds.high || order.may_precede(page.entry(last), *bounds.high));
}

bool is_in_order(const IndexFile& file, const IndexPage& page) {
  for (int i = 1; i < page.count(); ++i) {
    if (!file.written_order().may_precede(page.entry(i - 1), page.entry(i))) return false;
  }
  return true;
}

bool check_tree(IndexFile& file) {
  if (file.fault() || file.is_empty()) return !file.fault();
  const int64_t size = file.data().handle().size().value_or(0);
  // Pages past the end cannot be read, so they need no mark.
  std::vector<bool> reached(std::min<int64_t>(file.header.ulHiPg, size / kIndexPageSize));
  TreePath way;
  const auto enter = [&](uint32_t number) {
    if (number < reached.size() && reached[number]) return file.fail({IndexFault::damaged_page, number});
    if (number < reached.size()) reached[number] = true;
    way.emplace_back();
    const bool leaf = way.size() >= file.header.ucLevels;
    if (!file.diIdxReadPg(number, leaf, way.back().page)) return false;
    const auto above = std::span<const PathLevel>(way).first(way.size() - 1);
    const IndexPage& page = way.back().page;
    const bool in_place = above.empty() || lies_within(file, page, bounds_of_child(above, above.back().index));
    return (in_place && is_in_order(file, page)) || file.fail({IndexFault::damaged_page, number});
  };
  if (!enter(file.header.ulRootPg)) return false;
  while (!way.empty()) {
    const IndexPage& page = way.back().page;
    if (page.is_leaf() || way.back().index > page.count()) {
      way.pop_back();
      if (!way.empty()) ++way.back().index;
    } else if (!enter(page.child(way.back().index))) {
      return false;
    }
  }
  return true;
}

}  // namespace dv
