#pragma once

#include <string>

namespace dv {

// READVAR(): the name of the variable that a READ or a MENU TO is editing, in capitals.
inline std::string vgs_readvar_name;

}  // namespace dv
