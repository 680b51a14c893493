#pragma once

namespace dv {

// Tells the menu of the running i/o mode that the printer setting changed. False when no such function is linked.
bool vgsCallEnablePrinter();

}  // namespace dv
