// The memo editor on the character screen: a window onto a MemoText, a key loop and the user function's protocol.
//
// One editor lives for one MEMOEDIT() call. The user function runs inside its key loop and may do anything, so the
// editor redraws its window after every key.
#pragma once

#include <optional>
#include <string>

#include "core/author/value.h"
#include "forms/memo/memo_text.h"
#include "terminal/cells/cell.h"

namespace dv::memo {

// The switches of Delete and Backspace, the bits of a global setting; they last from one call to the next.
enum EditSwitch : int {
  kDeleteJoinsParagraphs = 1,
  kDeleteReflowsGlyphs = 2,
  kDeleteRemovesEmptyLines = 4,
  kDeletePullsUpNextLine = 8,
  kBackspaceJoinsParagraphs = 16,
  kBackspaceReflowsGlyphs = 32,
};
inline int edit_switches = 0x3F;

struct EditRequest {
  std::string text;
  CellRect window;
  bool edit = true;
  bool display_only = false;
  std::string user_function;  // empty: none
  int line_length = 0;
  int tab_size = 4;
  Cursor text_place;    // line counted from 1, column from 0
  Cursor window_place;  // the same
};

inline constexpr int kLastControl = 31;
inline constexpr int kTypedBase = 2000;  // a code above it types the byte that it exceeds it by

// What a key, or the user function's answer, makes the editor do.
struct Action {
  enum Kind { nothing, control, byte, toggle_wrap, toggle_scroll } kind = nothing;
  int code = 0;  // 1 .. 31 for a control action, 1 .. 255 for a byte
};

// The user function's modes.
enum class Mode : int { idle = 0, unchanged = 1, changed = 2, start = 3 };

class MemoEditor {
 public:
  explicit MemoEditor(const EditRequest& request);

  // The text that Ctrl+W saved; none after Esc, in view mode, and when the user function is unknown.
  std::optional<std::string> run();

 private:
  // editor.cpp
  void place_cursor_at_start(const EditRequest& request);
  void key_loop();
  int next_key();
  bool hand_over(int key, Action& action);
  void follow_up(Mode mode);

  // display.cpp
  void display();
  void adjust_offsets();
  void copy_to_screen() const;
  void show_line_ends() const;
  CellPos screen_cursor() const;

  // actions.cpp
  void perform(Action action);
  bool performs_movement(int code);
  void move_right();
  void move_left();
  void move_down();
  void enter();
  void delete_key();
  void backspace();
  void delete_word();
  void delete_line();
  void tab();
  void escape();
  void save();
  void toggle_insert();
  void type_glyph(const std::string& glyph, Typing typing);
  void type_key(int byte);
  void reformat();

  // user_function.cpp
  void start_user_function();
  int call_user_function(Mode mode);  // 0 for an answer that is no number
  Mode asking_mode() const { return changed_ ? Mode::changed : Mode::unchanged; }

  MemoText text_;
  CellRect window_;
  std::string user_function_;
  bool edit_;
  bool display_only_;
  int tab_size_;

  Cursor cursor_;
  int top_ = 0;     // the first line shown
  int offset_ = 0;  // the first column shown
  int rows_;
  int visible_cols_;
  bool wrap_ = true;
  bool scroll_with_cursor_;
  bool changed_ = false;
  bool running_ = true;
  bool input_ended_ = false;
  std::optional<std::string> saved_;
  std::string request_text_;  // kept only for the trace
};

Action action_of_key(int key);
// What the user function's answer to a key that it was handed makes of it.
Action action_of_answer(int answer, int key);

}  // namespace dv::memo
