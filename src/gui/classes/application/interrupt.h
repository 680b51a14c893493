#pragma once

namespace dv {

// The reaction to the break key in GUI mode, for `ptr_signal_abort`.
void signal_gAbort(int cause);

}  // namespace dv
