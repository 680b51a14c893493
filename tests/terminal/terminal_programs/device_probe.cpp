// Paints a sample and then lists the raw code of each key, without the rest of the runtime.
#include <string>

#include "platform/console.h"
#include "terminal/device/display.h"
#include "terminal/device/keyboard.h"

int main() {
  using namespace dv;
  const display::Capabilities terminal = display::open();
  CellWindow picture(CellRect::at({}, terminal.rows, terminal.cols));
  const auto write = [&](const std::string& text, Cell attributes) {
    for (unsigned char byte : text) picture.add(byte | attributes);
  };
  picture.put({terminal.rows - 1, terminal.cols - 1}, '#');
  write("\xC9\xCD\xBB\x01\x81", colour_bits(kCellWhite, 1) | kCellBold);
  write("ready\n", 0);
  for (int key = 0; key != 'q' && key != keyboard::kEndOfInput; key = keyboard::read(platform::kForever)) {
    if (key != keyboard::kNoKey) write(std::to_string(key) + " ", 0);
    display::paint(picture, picture.cursor(), false);
  }
  display::leave_picture_behind();
}
