// The ends that come to a GUI program from outside, each made the orderly end of a hang-up: a signal, which has to
// wake the pump that waits for the toolkit's events; the connection to the X server lost; the main window destroyed by
// another client.
#pragma once

namespace dv {

// Once the application object exists.
void watch_ways_out();

}  // namespace dv
