#include "db/engine/index/tree_build.h"

#include <algorithm>

namespace dv {
namespace {

// One level of the tree. Its pages follow each other in the file, and share its entries evenly.
struct Level {
  uint64_t pages, entries;
  uint32_t first_page = 0;
  uint64_t finished = 0;
  int quota = 0;                          // of the page being filled
  std::vector<IndexPage> unwritten = {};  // the last one is being filled
};

// From the leaves up.
std::vector<Level> plan_levels(uint64_t keys, uint64_t children) {
  const uint64_t leaves = keys / children + 1;
  std::vector<Level> levels{{leaves, keys - leaves + 1}};
  while (levels.back().pages > 1) {
    const uint64_t below = levels.back().pages, pages = (below + children - 1) / children;
    levels.push_back({pages, below - pages + 1});
  }
  return levels;
}

class TreeBuilder {
 public:
  TreeBuilder(IndexFile& file, uint32_t keys) : file_(file), levels_(plan_levels(keys, file.layout().most_keys + 1)) {
    file.header.ulKeyCnt = keys;
    file.header.ucLevels = static_cast<uint8_t>(levels_.size());
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
      level->first_page = file.header.ulHiPg;
      file.header.ulHiPg += static_cast<uint32_t>(level->pages);
      start_page(*level);
    }
  }

  // An entry that finds a page complete goes up, to stand between that page and the next.
  bool diBuildAddEntry(IndexEntry entry, size_t height = 0) {
    Level& level = levels_[height];
    if (IndexPage& page = level.unwritten.back(); page.count() < level.quota || height + 1 == levels_.size()) {
      page.append(entry);
      return true;
    }
    link_page(height);
    if (level.unwritten.size() >= pages_per_write && !write(level)) return false;
    ++level.finished;
    start_page(level);
    return diBuildAddEntry(entry, height + 1);
  }

  bool finish() {
    for (size_t height = 0; height + 1 < levels_.size(); ++height) link_page(height);
    return std::ranges::all_of(levels_, [this](Level& level) { return write(level); });
  }

 private:
  void start_page(Level& level) {
    const auto due_after = [&](uint64_t pages) { return level.entries * pages / level.pages; };
    const auto share = static_cast<int>(due_after(level.finished + 1) - due_after(level.finished));
    level.quota = std::min(share, file_.layout().most_keys);
    level.unwritten.emplace_back(file_.layout(), level.first_page + static_cast<uint32_t>(level.finished));
  }

  void link_page(size_t height) {
    IndexPage& parent = levels_[height + 1].unwritten.back();
    parent.set_child(parent.count(), levels_[height].unwritten.back().number);
  }

  bool write(Level& level) {
    const bool written = file_.write_run(level.unwritten);
    level.unwritten.clear();
    return written;
  }

  IndexFile& file_;
  std::vector<Level> levels_;
};

}  // namespace

uint32_t diPlannedPages(uint32_t keys, int most_keys) {
  uint64_t pages = kFirstTreePage;
  if (keys > 0) {
    for (const Level& level : plan_levels(keys, most_keys + 1)) pages += level.pages;
  }
  return static_cast<uint32_t>(pages);
}

bool diBuildPages(IndexFile& file, KeySort& sort) {
  if (sort.count() == 0) return true;
  TreeBuilder builder(file, sort.count());
  while (const auto entry = sort.diKeySortPop()) {
    if (!builder.diBuildAddEntry(*entry)) return false;
  }
  return sort.error() == 0 && builder.finish();
}

}  // namespace dv
