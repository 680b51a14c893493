// The class `_printer`, shared by its files.
#pragma once

#include "core/author/class.h"

namespace dv {

// The print file. The user's, from SET PRINTER TO, comes first as long as it has something in it.
inline constexpr Ivar kPrintFile{"cinputfile"}, kUserPrintFile{"cinputuser"};

inline Value new_printer_font() { return call("fontnew", "courier", 10); }

// Adds the members that find, show and print the print file.
void define_print_file_members(Class& c);

}  // namespace dv
