#include "terminal/memo_edit/editor.h"

#include <algorithm>

#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "terminal/keys/key_reader.h"
#include "terminal/memo_edit/trace.h"
#include "terminal/screen/screen.h"

namespace dv::memo {
namespace {

// Keys that go to the user function before the editor acts on them.
bool is_handed_over(int key) {
  constexpr int kHanded[] = {key::ctrl_enter, key::ctrl('K'), key::ctrl('N'), key::ctrl('O'), key::ctrl('P'),
                             key::ctrl('Q'),  key::ctrl('T'), key::ctrl('U'), key::insert,    key::ctrl_end,
                             key::ctrl('Y'),  key::escape,    key::f1};
  return key < key::none || std::ranges::count(kHanded, key) > 0;
}

// The window never reaches past the screen, so that a huge one cannot make the text's room overflow.
CellRect on_screen(const CellRect& window) {
  if (window.empty()) return window;
  return window.within(CellRect::at({}, screen.rows, screen.cols));
}

}  // namespace

MemoEditor::MemoEditor(const EditRequest& request)
    : text_(request.line_length, std::max(on_screen(request.window).rows(), 1)),
      window_(on_screen(request.window)),
      user_function_(request.user_function),
      edit_(request.edit && !request.display_only),
      display_only_(request.display_only),
      tab_size_(request.tab_size),
      rows_(std::max(window_.rows(), 1)),
      visible_cols_(std::clamp(window_.cols(), 1, text_.width())),
      scroll_with_cursor_(!edit_) {
  text_.load(request.text, tab_size_);
  if (kTraceMemoEdit.on()) request_text_ = request.text;
  place_cursor_at_start(request);
}

// The text row and the window row count from 1; the columns from 0.
void MemoEditor::place_cursor_at_start(const EditRequest& request) {
  const Cursor in_text{std::max(request.text_place.row, 0), std::max(request.text_place.col, 0)};
  const Cursor in_window{std::clamp(request.window_place.row, 0, in_text.row),
                         std::clamp(request.window_place.col, 0, in_text.col)};
  const int last_line = text_.lines() - 1, last_col = text_.width() - 1;
  top_ = std::clamp(in_text.row - in_window.row, 0, last_line);
  offset_ = std::clamp(in_text.col - in_window.col, 0, last_col);
  cursor_.row = std::clamp(in_window.row + top_ - 1, 0, std::max(std::min(last_line, top_ + rows_ - 1), 0));
  cursor_.col = std::clamp(in_window.col + offset_, 0, std::max(std::min(last_col, offset_ + visible_cols_), 0));
}

std::optional<std::string> MemoEditor::run() {
  if (!user_function_.empty() && !is_function(user_function_)) {
    vgs_rte(Err::undefined_function, "MEMOEDIT(): function '" + user_function_ + "'");
    return std::nullopt;
  }
  const CellPos callers_cursor = screen.cursor;
  const ScopeExit put_back([&] {
    without_break([&] {
      call("memoscorei", false);
      DvTui_setpos(callers_cursor);
    });
  });
  trace_text("start", request_text_);
  call("memoscorei", flags.insert);
  start_user_function();
  display();
  if (!display_only_) key_loop();
  if (saved_) trace_text("end", *saved_);
  return saved_;
}

// In view mode keys only move and scroll, and the user function hears of every ordinary key.
void MemoEditor::key_loop() {
  const Mode after_ordinary_key = edit_ ? Mode::idle : Mode::unchanged;
  while (running_) {
    const int key = next_key();
    trace_key(key, flags.insert, wrap_, cursor_, top_, offset_);
    Action action = action_of_key(key);
    const bool asked = hand_over(key, action);
    perform(action);
    display();
    if (!asked && running_) follow_up(after_ordinary_key);
    trace_lines(text_);
  }
}

// Once no key can come, the editor is left as with Esc, without a question.
int MemoEditor::next_key() {
  const int key = DvTui_getkey_or_escape();
  input_ended_ = key == key::escape && no_key_comes();
  return key;
}

// Answers whether the user function was asked.
bool MemoEditor::hand_over(int key, Action& action) {
  if (!is_handed_over(key) || input_ended_) return false;
  if (user_function_.empty()) {
    action = action_of_answer(0, key);
    return false;
  }
  action = action_of_answer(call_user_function(asking_mode()), key);
  return true;
}

// After an ordinary key the user function may name one more action.
void MemoEditor::follow_up(Mode mode) {
  if (user_function_.empty()) return;
  constexpr int kFirstTyped = 2001, kLastTyped = 2255;
  const int answer = call_user_function(mode);
  if (answer >= 1 && answer <= kLastControl) {
    perform({Action::control, answer});
  } else if (edit_ && answer >= kFirstTyped && answer <= kLastTyped) {
    perform({Action::byte, answer - kTypedBase});
  } else {
    return;
  }
  display();
}

}  // namespace dv::memo
