// Runs a program on a pseudo-terminal and reads its screen as a terminal would show it.
//
//   TerminalSession session(terminal_program("forms"), {"date_field"});
//   ASSERT_TRUE(session.wait_for("Born:"));
//   session.type("0102" + keys::kEnter);
//   EXPECT_TRUE(session.wait_for_row(3, "Born: 01/02"));
//   EXPECT_EQ(session.colour(3, 6), "N/W");
//   EXPECT_EQ(session.exit_code(), 0);
//
// The screen changes only inside the calls that wait. A wait that fails prints the screen. Texts are UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dv::test {

// What an xterm sends.
namespace keys {
inline const std::string kEnter = "\r", kTab = "\t", kBackspace = "\x7F", kShiftTab = "\x1B[Z";
inline const std::string kUp = "\x1BOA", kDown = "\x1BOB", kRight = "\x1BOC", kLeft = "\x1BOD";
inline const std::string kHome = "\x1BOH", kEnd = "\x1BOF", kPageUp = "\x1B[5~", kPageDown = "\x1B[6~";
inline const std::string kInsert = "\x1B[2~", kDelete = "\x1B[3~";
inline const std::string kCtrlUp = "\x1B[1;5A", kCtrlDown = "\x1B[1;5B", kCtrlRight = "\x1B[1;5C";
inline const std::string kCtrlLeft = "\x1B[1;5D", kCtrlHome = "\x1B[1;5H", kCtrlEnd = "\x1B[1;5F";
inline const std::string kCtrlPageUp = "\x1B[5;5~", kCtrlPageDown = "\x1B[6;5~";
// The zero byte is no key. It keeps Esc and the next letter from reading as Alt with that letter, without a pause.
inline const std::string kEscape{"\x1B\0", 2};
std::string function(int number);  // F1 to F12
inline std::string ctrl(char letter) { return {static_cast<char>(letter & 0x1F)}; }
inline std::string alt(char letter) { return {'\x1B', letter}; }
}  // namespace keys

// The built form of tests/**/terminal_programs/NAME.cpp, or any other program of the build folder.
std::string terminal_program(const std::string& name);

struct TerminalOptions {
  int rows = 25;
  int cols = 80;
  // On top of TERM=xterm and LC_ALL=C.UTF-8. "NAME=value" sets a variable, "NAME" removes it.
  std::vector<std::string> environment;
  // The working folder; without one the session makes an empty folder and removes it afterwards.
  std::string folder;
  // A file to be standard input in place of the terminal.
  std::string input_file;
  // The same for standard error. The program then does not pause for its last words to be read.
  std::string error_file;
  // As an xterm that allows window operations: a request for a size of the text area resizes the terminal.
  bool takes_resize_requests = false;
  // As an xterm that also reports its window, with its top-left corner here on a screen of 1920 by 1080 pixels. Its
  // cells are 10 by 20 pixels, its frame makes it 20 wider and 40 higher than its text area, and a request moves it
  // or sizes it. Without it the terminal refuses window reports; a request for its attributes it always answers.
  std::optional<std::pair<int, int>> window_at;
  // Whether the terminal is the program's controlling one, whose hang-up the system signals to it.
  bool controlling = true;
  // Above 0, the program's data may take at most so many MB; a sanitizing build, which reserves much more, has no
  // limit.
  int data_limit_mb = 0;
};

class TerminalSession {
 public:
  using Result = testing::AssertionResult;
  using Position = std::pair<int, int>;  // row, column

  TerminalSession(const std::string& program, const std::vector<std::string>& arguments,
                  const TerminalOptions& options = {});
  ~TerminalSession();  // kills the program if it still runs

  // Waits until the program has taken the keyboard, so keys may be typed ahead at any time.
  void type(const std::string& bytes);
  void type_line(const std::string& line);  // at once, for a child that reads lines
  void send_signal(int number);
  void hang_up();

  Result wait_for(const std::string& text);
  Result wait_until_gone(const std::string& text);
  Result wait_for_row(int row, const std::string& text);  // the whole row, less its trailing blanks
  Result wait_for_colour(int row, int col, const std::string& colour);
  Result wait_for_cursor(int row, int col);
  Result wait_until(const std::function<bool()>& condition, const std::string& what = "the condition");
  // Waits for the end. 128 + the signal for a killed program, -1 and a test failure for one that does not end.
  int exit_code();

  std::string row(int row) const;  // without trailing blanks
  std::string text(int row, int col, int width) const;
  std::string screen() const;
  bool shows(const std::string& text) const;
  // As a colour item: "W+/B" is bold white on blue; "*" (blink), "U" (underline) and "I" (reverse) follow the "+".
  std::string colour(int row, int col) const;
  Position cursor() const;
  bool cursor_visible() const;
  int bells() const;
  const std::string& output() const;  // every byte so far
  bool modes_restored() const;        // the line settings are those the program found

  const std::string& folder() const;
  std::string file(const std::string& name) const;  // the contents of a file in the folder; "" when absent

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dv::test
