#pragma once

#include <string>
#include <string_view>

namespace dv {

// The text of an error as lines that fit a dialog, separated by ";". A long line is broken after its commas, and what
// is still too long loses its middle.
std::string dialog_lines(std::string_view text);

}  // namespace dv
