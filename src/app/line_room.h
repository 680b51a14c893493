// How many lines of a page the line table takes: one record each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dv::app {

// Of the line table in the current work area.
int64_t line_table_room();
// Before the line table is made: what it will take in the lock scheme that it gets when it opens. A page of more lines
// is refused before or while it is copied.
int64_t new_line_table_room();

// A page is copied this many bytes at a time, and each piece ends at least one line of its text: one with a line feed
// ends as many, one without is broken at its last blank, and the last piece, filled up with blanks where the page runs
// out (all of it where the page fills its pieces), ends one too.
constexpr size_t kPageChunkSize = 2048;
// So the most bytes of a page whose text can have no more than `lines` lines: one byte fewer than `lines` pieces,
// which a last piece would follow. Any larger page is refused before a byte of it is copied.
constexpr int64_t largest_page_size(int64_t lines) { return lines * static_cast<int64_t>(kPageChunkSize) - 1; }

}  // namespace dv::app
