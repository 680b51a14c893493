// Memory diagnosis, which the option "-diag" switches on when its letters include "M". By level:
//   above 10  a table of the live blocks is kept
//   above 20  every allocation first verifies all of them
//   above 30  every allocation and release is logged to the diagnosis file
//   above 40  a damaged block is shown with its neighbourhood
//   above 50  released blocks are poisoned and kept, so that a later write to one is caught
// With or without it, a damaged block ends the program after a report.
#pragma once

#include <cstdio>
#include <string_view>

#include "core/util/format.h"

namespace dv {

// Call it at most once. `file` may be null; it stays the caller's and has to stay open.
void start_diagnosis(int level, std::string_view letters, std::FILE* file);

// They verify the terminator and guard byte of one block, and of every block in the table.
void Mcheck(const void* block, SourceLine where = SourceLine::here());
void Mcheck_all(SourceLine where = SourceLine::here());

}  // namespace dv
