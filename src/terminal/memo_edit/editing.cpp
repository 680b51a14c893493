// What the keys do that change the text. Every change marks the text changed, so that Esc asks before it is lost.
#include <algorithm>

#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "forms/get/edit_buffer.h"
#include "terminal/keys/key_reader.h"
#include "terminal/memo_edit/editor.h"

namespace dv::memo {
namespace {

constexpr char kBlank = ' ';
constexpr int kBeepMs = 300;

bool switched_on(EditSwitch which) { return (edit_switches & which) != 0; }

void beep(int count) {
  if (count > 0) send(std_io(), "beep", count, kBeepMs);
}

// The second byte of a glyph whose first byte was typed: within the seconds that global setting 174 gives, with a
// beep after the first one. Another key is kept for the next read.
std::optional<char> trail_byte_typed() {
  const double seconds = vgsGlobSettingN(gset::second_byte_seconds, 10);
  int first_beeps = vgsGlobSettingI(gset::first_byte_beep, 1);
  if (seconds > 0 && seconds <= 1) first_beeps = 0;
  int typed = key::none;
  double rest = seconds;
  if (first_beeps > 0) {
    typed = wait_for_key(1);
    if (typed == key::none) beep(first_beeps);
    rest -= 1;
  }
  if (typed == key::none && rest > 0) typed = wait_for_key(rest);
  if (typed == key::none) {
    beep(vgsGlobSettingI(gset::missing_byte_beep, 2));
    return std::nullopt;
  }
  if (key::is_character(typed) && dvi_g_glyphbyte(typed, GlyphByte::trail)) return static_cast<char>(typed);
  _key_buf.prepend(typed);
  return std::nullopt;
}

}  // namespace

void MemoEditor::type_key(int byte) {
  changed_ = true;
  const Typing typing{flags.insert, wrap_};
  const char typed = static_cast<char>(byte);
  if (flags.multibyte && dvi_g_glyphbyte(byte, GlyphByte::lead) &&
      vgsGlobSettingN(gset::second_byte_seconds, 10) >= 0) {
    if (const std::optional<char> trail = trail_byte_typed()) {
      type_glyph(std::string{typed, *trail}, typing);
      return;
    }
  }
  if (flags.multibyte && !flags.insert && text_.glyph_pos(cursor_) != 0) {
    if (text_.glyph_pos(cursor_) == 2) --cursor_.col;
    text_.delete_bytes(cursor_, 1);
  }
  cursor_ = text_.type(cursor_, typed, typing);
}

// Overwriting a single byte with a glyph first opens a place for its second byte.
void MemoEditor::type_glyph(const std::string& glyph, Typing typing) {
  const int last_col = text_.width() - 1;
  if (!typing.insert && text_.glyph_pos(cursor_) == 2) {
    --cursor_.col;
  } else if (!typing.insert && cursor_.col >= last_col) {
    text_.put(cursor_, kBlank);
    cursor_ = {cursor_.row + 1, 0};
  } else if (!typing.insert && text_.glyph_pos(cursor_) == 0) {
    const Cursor after = text_.type(cursor_, '#', {.insert = true, .wrap = typing.wrap});
    cursor_ = after.col > 0 ? Cursor{after.row, after.col - 1} : Cursor{after.row - 1, last_col};
  }
  cursor_ = text_.type_glyph(cursor_, glyph, typing);
}

void MemoEditor::tab() {
  for (int blanks = tab_width(cursor_.col, tab_size_); blanks > 0; --blanks) {
    if (!flags.insert) {
      move_right();
      continue;
    }
    cursor_ = text_.type(cursor_, kBlank, {true, wrap_});
    changed_ = true;
  }
}

// Splits the line at the cursor, or opens an empty line above it (at its start) or below it (past its text).
void MemoEditor::enter() {
  offset_ = 0;
  if (!flags.insert && cursor_.row < text_.lines() - 1) {
    cursor_.col = 0;
    move_down();
    return;
  }
  const int length = text_.trimlen(cursor_.row);
  if (flags.insert && cursor_.col > 0 && cursor_.col < length) {
    const std::string rest(text_.line(cursor_.row).substr(cursor_.col, length - cursor_.col));
    text_.delete_bytes(cursor_, length - cursor_.col);
    cursor_ = text_.insert_line(cursor_, true);
    for (int col = 0; col < std::ssize(rest); ++col) text_.put({cursor_.row, col}, rest[col]);
  } else {
    cursor_ = text_.insert_line(cursor_, !flags.insert || cursor_.col != 0);
  }
  text_.set_mark(cursor_.row - 1, kHard);
  changed_ = true;
}

void MemoEditor::delete_key() {
  const int length = text_.trimlen(cursor_.row);
  if (text_.glyph_pos(cursor_) == 2) --cursor_.col;
  text_.delete_at(cursor_);
  const int row = cursor_.row, col = cursor_.col;
  const Mark mark = text_.mark(row);
  bool reflow = true;
  if (mark != kSoft && ((length == 0 && col == 0) || (switched_on(kDeleteJoinsParagraphs) && col >= length))) {
    text_.set_mark(row, kSoft);
  } else if (col > 0 && col == length) {
    text_.set_mark(row, kBroken);
  } else {
    reflow = mark == kBroken || mark == kGlyphBreak || (flags.multibyte && switched_on(kDeleteReflowsGlyphs));
  }
  if (length == 0 && row > 0) {
    if (switched_on(kDeleteRemovesEmptyLines)) {
      text_.delete_line(row);
      if (row >= text_.lines()) cursor_ = {text_.lines() - 1, 0};
    }
  } else if (switched_on(kDeletePullsUpNextLine) && !reflow && row + 1 < text_.lines() && col >= length) {
    const int next = row + 1;
    if (col + text_.trimlen(next) < text_.width()) {
      const std::string_view below = text_.line(next);
      const std::string pulled(below.substr(std::min(below.find_first_not_of(kBlank), below.size())));
      for (int i = 0; i < std::ssize(pulled) && col + i < text_.width(); ++i) text_.put({row, col + i}, pulled[i]);
      text_.set_mark(row, text_.mark(next));
      text_.delete_line(next);
      reflow = true;
    } else if (mark != kHard) {
      reflow = true;
    }
  }
  if (reflow) reformat();
  changed_ = true;
}

void MemoEditor::backspace() {
  const int width = text_.width();
  if (cursor_.col == 0 && cursor_.row > 0 && text_.mark(cursor_.row - 1) != kHard) cursor_ = {cursor_.row - 1, width};
  const int length = text_.trimlen(cursor_.row), from_col = cursor_.col;
  if (cursor_.col >= 1) {
    --cursor_.col;
    if (text_.glyph_pos(cursor_) == 2) --cursor_.col;
    text_.delete_at(cursor_);
  }
  bool reflow = false;
  if (switched_on(kBackspaceJoinsParagraphs) && (length < from_col || length == 0) &&
      text_.mark(cursor_.row) != kSoft) {
    text_.set_mark(cursor_.row, kSoft);
    reflow = true;
  } else if (switched_on(kBackspaceReflowsGlyphs) && flags.multibyte) {
    reflow = true;
  }
  if (from_col == 0 && cursor_.row > 0 && text_.trimlen(cursor_.row - 1) < width - 1) {
    // Joins the line to the one above it, after a blank.
    cursor_ = {cursor_.row - 1, text_.trimlen(cursor_.row - 1)};
    text_.set_mark(cursor_.row, kSoft);
    reformat();
    if (cursor_.col >= offset_ + visible_cols_) offset_ = cursor_.col - visible_cols_ + 1;
    cursor_.col = std::min(cursor_.col + 1, width - 1);
    reflow = false;
  }
  if (reflow) reformat();
  changed_ = true;
}

// Ctrl+T: the word right of the cursor, also the part of it that a broken line carries on the next.
void MemoEditor::delete_word() {
  if (text_.at(cursor_) == kBlank) return;
  if (text_.glyph_pos(cursor_) == 2) --cursor_.col;
  const int width = text_.width();
  bool crossed = false;
  for (Cursor at = cursor_;;) {
    const std::string_view line = text_.line(at.row);
    const int end = static_cast<int>(std::min(line.find(kBlank, at.col), line.size()));
    text_.delete_bytes(at, end - at.col);
    if (end < width || text_.mark(at.row) != kBroken || at.row + 1 >= text_.lines()) break;
    at = {at.row + 1, 0};
    crossed = true;
    if (text_.at(at) == kBlank) break;
  }
  const Mark mark = text_.mark(cursor_.row);
  if (crossed || mark == kBroken || mark == kGlyphBreak) reformat();
  changed_ = true;
}

void MemoEditor::delete_line() {
  text_.delete_line(cursor_.row);
  if (cursor_.row >= text_.lines()) cursor_ = {text_.lines() - 1, 0};
  changed_ = true;
}

void MemoEditor::reformat() { text_.reformat(cursor_, Placeholder::none); }

void MemoEditor::toggle_insert() {
  if (!flags.inkey_status_guard) call("set", static_cast<int>(Set::insert), !flags.insert);
  call("memoscorei", flags.insert);
}

// Without a user function, a changed text is given up only when the user says so. Once no key can come, at once.
void MemoEditor::escape() {
  if (input_ended_ || !user_function_.empty() || !changed_ || call("memoscoree").is_true()) running_ = false;
  saved_.reset();
}

void MemoEditor::save() {
  saved_ = text_.text(vgsGlobSettingL(gset::memo_line_ends, true), vgsGlobSettingL(gset::memo_soft_returns, true));
  running_ = false;
}

}  // namespace dv::memo
