#pragma once

#include <string>

namespace dv {

// For traces: "6=KeyPress" for an event type of the GUI toolkit, the number alone for any other.
std::string vgs_eventName(int type);

}  // namespace dv
