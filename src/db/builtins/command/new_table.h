#pragma once

#include "core/author/value.h"

namespace dv {

// For a command that writes a table of its own: creates it with the permissions of the source's file, and opens it
// exclusively in a new area, which becomes the current one. False after an error.
bool open_new_table(Value source, Value file, Value structure, const char* command, Value alias = {});

}  // namespace dv
