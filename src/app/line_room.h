// How many lines of a page the line table takes: one record each.
#pragma once

#include <cstdint>
#include <string_view>

namespace dv::app {

// Of the line table in the current work area.
int64_t line_table_room();
// Before the line table is made: the most it could take, whichever lock scheme it gets when it opens. A page of more
// lines is refused while it is copied.
int64_t largest_line_table_room();

// memchr passes over a line in a few steps, where a count looks at each of its bytes.
int64_t line_breaks_in(std::string_view bytes);

}  // namespace dv::app
