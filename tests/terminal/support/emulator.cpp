#include "terminal/support/emulator.h"

#include <vterm.h>

#include <bit>

namespace dv::test {
namespace {

const VTermScreenCallbacks kCallbacks = {
    .settermprop =
        [](VTermProp property, VTermValue* value, void* self) {
          if (property == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(self)->cursor_visible = value->boolean;
          return 1;
        },
    .bell = [](void* self) { return ++static_cast<Emulator*>(self)->bells; },
};

std::string colour_letters(const VTermColor& colour, const char* by_default) {
  static constexpr const char* kLetters[] = {"N", "R", "G", "GR", "B", "RB", "BG", "W"};
  return VTERM_COLOR_IS_INDEXED(&colour) ? kLetters[colour.indexed.idx % std::size(kLetters)] : by_default;
}

std::size_t complete_length(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const std::size_t length = std::countl_one(static_cast<unsigned char>(bytes[bytes.size() - back]));
    if (length != 1) return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

}  // namespace

Emulator::Emulator(int rows, int cols) : terminal_(vterm_new(rows, cols)), screen_(vterm_obtain_screen(terminal_)) {
  vterm_set_utf8(terminal_, 1);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

void Emulator::resize(int rows, int cols) { vterm_set_size(terminal_, rows, cols); }

Emulator::~Emulator() { vterm_free(terminal_); }

void Emulator::feed(std::string_view bytes) {
  unfinished_ += bytes;
  const std::size_t length = complete_length(unfinished_);
  vterm_input_write(terminal_, unfinished_.data(), length);
  unfinished_.erase(0, length);
}

std::string Emulator::text(int row, int col, int width) const {
  std::string result;
  for (int i = col; i < col + width; ++i) {
    char glyph[32];
    const std::size_t length = vterm_screen_get_text(screen_, glyph, sizeof glyph, {row, row + 1, i, i + 1});
    result += length == 0 ? " " : std::string(glyph, length);
  }
  return result;
}

std::string Emulator::colour(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, {row, col}, &cell);
  return colour_letters(cell.fg, "W") + (cell.attrs.bold ? "+" : "") + (cell.attrs.blink ? "*" : "") +
         (cell.attrs.underline ? "U" : "") + (cell.attrs.reverse ? "I" : "") + "/" + colour_letters(cell.bg, "N");
}

std::pair<int, int> Emulator::cursor() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return {position.row, position.col};
}

}  // namespace dv::test
