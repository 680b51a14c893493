// The start-up linker and the global function table. Function names are lower case and count ten characters.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/link/descriptor.h"
#include "core/value/record.h"

namespace dv {

struct FunctionEntry {
  std::string name;
  Function function;
  Reach reach = Reach::acts;
};

// Binds every descriptor, and creates the reserved variables `nil`, `getlist` and `durvanta`.
void _init_ftab();

// Sorted by name. Entry 0 is nameless.
std::span<const FunctionEntry> glob_ftab();

// The position of a lower-case name, above 0; or, negated, the position where it would stand.
int find_fun(std::string_view name);

// The function of a name in any case, or null.
Function function_named(std::string_view name);
const FunctionEntry* function_entry(std::string_view name);

// The same, but a missing function raises 308 and gives one that answers NIL.
Function required_function(std::string_view name);

// False as soon as a procedure answers .F.
bool vgs_doinits(int argc, DVvar** argv);
bool vgs_doexits();

}  // namespace dv
