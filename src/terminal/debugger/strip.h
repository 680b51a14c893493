// The debugger's part of the screen: an output window, and a banner on the side that faces the application. Both keep
// their contents for the whole run. While the strip is active, console output goes to it.
#pragma once

namespace dv {

struct StripPlace {
  int top;   // 0 puts the banner below the output, any other row above it
  int rows;  // with the banner
};

// Activations nest. The first one of the run decides the size.
void activate_strip(StripPlace place);
// Moves and resizes the strip that is active.
void move_strip(StripPlace place);
// Undoes one activation. After the last, output goes to the application's screen again.
void release_strip();

// Paints the application's screen over the strip, and directs output to it.
void refresh_application_screen();

}  // namespace dv
