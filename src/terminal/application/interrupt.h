// What the break key does on the terminal.
#pragma once

namespace dv {

// Asks whether to quit, and returns when the user would rather go on. A second break during the question quits.
// `cause` is only shown in traces.
void signal_tAbort(int cause);

}  // namespace dv
