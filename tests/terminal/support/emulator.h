// A terminal's screen, fed with the bytes that a program writes.
#pragma once

#include <string>
#include <string_view>
#include <utility>

struct VTerm;
struct VTermScreen;

namespace dv::test {

class Emulator {
 public:
  Emulator(int rows, int cols);
  Emulator(const Emulator&) = delete;
  ~Emulator();

  void feed(std::string_view bytes);
  void resize(int rows, int cols);
  std::string text(int row, int col, int width) const;
  std::string colour(int row, int col) const;
  std::pair<int, int> cursor() const;

  bool cursor_visible = true;
  int bells = 0;

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
  std::string unfinished_;  // the start of a UTF-8 sequence whose rest has not come yet
};

}  // namespace dv::test
