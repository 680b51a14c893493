// What the keys do that only move the cursor and the window; they act in view mode too.
#include <algorithm>

#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "terminal/memo_edit/editor.h"

namespace dv::memo {
namespace {

constexpr int kWindowBottomKey = 12;

}  // namespace

void MemoEditor::perform(Action action) {
  switch (action.kind) {
    case Action::nothing: return;
    case Action::toggle_wrap: wrap_ = !wrap_; return;
    case Action::toggle_scroll: scroll_with_cursor_ = !scroll_with_cursor_; return;
    case Action::byte:
      if (edit_) type_key(action.code);
      return;
    case Action::control: break;
  }
  if (performs_movement(action.code)) return;
  if (!edit_) {
    if (action.code == key::ctrl_end || action.code == key::escape) running_ = false;
    return;
  }
  switch (action.code) {
    case key::del: return delete_key();
    case key::backspace: return backspace();
    case key::tab: return tab();
    case key::enter: return enter();
    case key::ctrl('T'): return delete_word();
    case key::ctrl('U'): return reformat();
    case key::insert: return toggle_insert();
    case key::ctrl_end: return save();
    case key::ctrl('Y'): return delete_line();
    case key::escape: return escape();
    default: return type_key(action.code);
  }
}

bool MemoEditor::performs_movement(int code) {
  const int last_line = text_.lines() - 1;
  const auto to_line_start = [&](int row) {
    cursor_ = {row, 0};
    offset_ = 0;
  };
  switch (code) {
    case key::home: cursor_.col = offset_ = 0; break;
    case key::ctrl_right:
      if (const int col = text_.word_right(cursor_); col >= 0) cursor_.col = col;
      break;
    case key::page_down:
      to_line_start(std::min(cursor_.row + rows_ - 1, last_line));
      top_ = cursor_.row;
      break;
    case key::right: move_right(); break;
    case key::up:
      if (cursor_.row == 0) break;
      if (cursor_.row-- == top_) --top_;
      break;
    case key::end:
      cursor_.col = std::min(text_.trimlen(cursor_.row), text_.width() - 1);
      if (offset_ + visible_cols_ < cursor_.col) offset_ = cursor_.col - visible_cols_ + 1;
      break;
    case kWindowBottomKey: to_line_start(std::min(top_ + rows_ - 1, last_line)); break;
    case key::page_up:
      to_line_start(std::max(cursor_.row - rows_ + 1, 0));
      top_ = cursor_.row;
      break;
    case key::left: move_left(); break;
    case key::down: move_down(); break;
    case key::ctrl_left:
      if (const int col = text_.word_left(cursor_); col >= 0) cursor_.col = col;
      offset_ = std::min(offset_, cursor_.col);
      break;
    case key::ctrl_home: to_line_start(top_); break;
    case key::ctrl_page_down:
      to_line_start(last_line);
      top_ = rows_ < text_.lines() ? text_.lines() - rows_ + 1 : 0;
      break;
    case key::ctrl_page_up:
      to_line_start(0);
      top_ = 0;
      break;
    default: return false;
  }
  return true;
}

void MemoEditor::move_right() {
  if (cursor_.col < text_.width() - 1) {
    if (++cursor_.col == offset_ + visible_cols_) ++offset_;
  } else if (cursor_.row < text_.lines() - 1) {
    cursor_ = {cursor_.row + 1, 0};
    offset_ = 0;
  }
}

void MemoEditor::move_left() {
  if (cursor_.col > 0) {
    if (--cursor_.col < offset_) --offset_;
  } else if (cursor_.row > 0) {
    --cursor_.row;
    cursor_.col = std::min(text_.trimlen(cursor_.row), text_.width() - 1);
    if (cursor_.col >= offset_ + visible_cols_) offset_ = cursor_.col - visible_cols_ + 1;
  }
}

// With the scroll switch on, the window moves with the cursor.
void MemoEditor::move_down() {
  if (cursor_.row >= text_.lines() - 1) return;
  ++cursor_.row;
  if (scroll_with_cursor_) {
    ++top_;
  } else if (cursor_.row >= top_ + rows_) {
    ++top_;
  }
}

}  // namespace dv::memo
