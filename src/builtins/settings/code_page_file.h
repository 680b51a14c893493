// Code-page table files, which replace the tables of core/language/code_page.h:
//
//   :pc8_to_iso        # also :iso_to_pc8, and optionally :pc8_draw_text
//   132:228            # one code
//   176-178:-999       # a range
//   224-239:*-32       # "*" is the code itself, alone or with + - & | and a number
#pragma once

#include <string>

#include "platform/file.h"

namespace dv {

// Reads the open file, or else looks for `name`. Any fault raises a warning, changes no table and answers false.
bool vgsLoadAnsi2OemFile(const std::string& name, platform::Handle file = {});

}  // namespace dv
