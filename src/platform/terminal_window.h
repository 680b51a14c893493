// The window that a terminal program's terminal shows it in, as far as the terminal tells: an xterm's window
// operations report and move the window in pixels. Many terminals refuse some or all of them, and none may be asked
// but the one on standard input and output.
#pragma once

#include <optional>

namespace dv::platform {

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Each part is missing where the terminal gave no answer.
struct TerminalWindow {
  std::optional<PixelPoint> place;     // of the window's top-left corner on the screen
  std::optional<PixelSize> size;       // of the whole window
  std::optional<PixelSize> text_area;  // of the part that holds the text
  std::optional<PixelSize> screen;     // of the screen that the window is on
};

// Waits for the answers a short while, less when the terminal has answered all that it will. Other bytes that come
// meanwhile, keys typed ahead, stay for the next reader of standard input (`take_given_back_input`).
TerminalWindow ask_terminal_window();

// The terminal moves or sizes its window, if at all, a moment later. False when there is no terminal to ask.
bool ask_window_place(PixelPoint place);
bool ask_window_size(PixelSize size);

}  // namespace dv::platform
