#pragma once

#include "core/author/value.h"

namespace dv {

// DBCREATE(). A table of that name gives way only to a complete new one, and only when nobody uses it.
bool create_table(Value file, Value structure, Value driver_name = {}, Value mode = {});

// COPY STRUCTURE of the current table: of the fields that an array names, or of all when there are none.
bool copy_structure(Value file, Value field_names, Value driver_name = {});

// "name" of "alias->name".
std::string_view without_alias(std::string_view field_name);

}  // namespace dv
