// Where a page belongs in the tree. A sound file has every entry of child i between entries i - 1 and i of its parent,
// so a page that a parent names twice, or that leads back up, lies outside the bounds of one of its places, unless its
// keys are numbers equal to the bounds within the tolerance. Each check costs two comparisons of a page entered.
#pragma once

#include <optional>
#include <span>

#include "db/engine/index/cursor.h"

namespace dv {

// The entries between which a page's entries lie; no bound at an end of the order.
struct EntryBounds {
  std::optional<IndexEntry> low, high;
};

// Of child `child` of the last page of `way`, the pages from the root down, each at the child that the way goes
// through. The views are good while those pages are.
EntryBounds bounds_of_child(std::span<const PathLevel> way, int child);

// Whether the page's entries lie within the bounds, in the order of the file's writer.
bool lies_within(const IndexFile& file, const IndexPage& page, const EntryBounds& bounds);

// Whether each of the page's entries stands before the next, as its writer ordered them.
bool is_in_order(const IndexFile& file, const IndexPage& page);

// Reads each page of the tree once and holds it against its bounds and its entries against each other. False when a
// page is damaged, out of place, out of order or reached twice, which the file's fault tells.
bool check_tree(IndexFile& file);

}  // namespace dv
