// The user function's side of the memo editor: it is called with (mode, line, column) and answers with a number.
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "terminal/memo_edit/editor.h"
#include "terminal/screen/screen.h"

namespace dv::memo {
namespace {

// What the answers name besides the key codes.
enum Answer : int {
  kDefault = 0,
  kReformat = 2,
  kIgnore = 32,
  kData = 33,
  kToggleWrap = 34,
  kToggleScroll = 35,
  kWordRight = 100,
  kWindowBottom = 101,
  kLastByte = 255,
  kOffsetBase = 1000,
};

constexpr int kWindowBottomKey = 12;

// A negative answer counts 256 more, and one of 1000 to 2000 counts 1000 less.
int normalised(int answer) {
  if (answer < 0) return answer + kLastByte + 1;
  if (answer >= kOffsetBase && answer <= kTypedBase) return answer - kOffsetBase;
  return answer;
}

// Function keys, and a few control keys, do nothing of their own.
bool has_no_action(int key) {
  constexpr int kInert[] = {key::ctrl_enter, key::ctrl('K'), key::ctrl('N'), key::ctrl('O'),
                            key::ctrl('P'),  key::ctrl('Q'), key::f1};
  return key < key::none || std::ranges::count(kInert, key) > 0;
}

Action control(int code) { return {Action::control, code}; }

}  // namespace

// Control keys and typed bytes stay apart; a code above 2000 types a byte. Mouse codes do nothing.
Action action_of_key(int key) {
  if (key >= 1 && key <= kLastControl) return control(key);
  if (key::is_character(key)) return {Action::byte, key};
  if (key > kTypedBase && key <= kTypedBase + kLastByte) return {Action::byte, key - kTypedBase};
  return {};
}

Action action_of_answer(int answer, int key) {
  const Action own = has_no_action(key) ? Action{} : action_of_key(key);
  const int r = normalised(answer);
  if (r > kTypedBase) return r <= kTypedBase + kLastByte ? Action{Action::byte, r - kTypedBase} : own;
  switch (r) {
    case kDefault: return own;
    case kIgnore: return {};
    case kReformat: return control(key::ctrl('U'));
    case kData:
      if (key == key::enter) return control(key);
      return key >= 1 && key <= kLastControl ? Action{Action::byte, key} : Action{};
    case kToggleWrap: return {Action::toggle_wrap};
    case kToggleScroll: return {Action::toggle_scroll};
    case kWordRight: return control(key::ctrl_right);
    case kWindowBottom: return control(kWindowBottomKey);
    default: return r >= 1 && r <= kLastControl ? control(r) : own;
  }
}

// Before the first display the function is asked again and again, until it answers with no action: 0, 32 or 33.
// Of the actions, only the toggles are carried out.
void MemoEditor::start_user_function() {
  if (user_function_.empty()) return;
  for (;;) {
    const int answer = call_user_function(Mode::start);
    const Action action = action_of_answer(answer, key::none);
    if (action.kind == Action::nothing) return;
    if (action.kind == Action::toggle_wrap || action.kind == Action::toggle_scroll ||
        (action.kind == Action::control && action.code == key::insert)) {
      perform(action);
    }
  }
}

// While it runs, ROW() and COL() tell where the editor's cursor is; afterwards they are as they were.
int MemoEditor::call_user_function(Mode mode) {
  const TemporaryScope temporaries;
  const CellPos before = screen.cursor;
  if (mode != Mode::start) DvTui_setpos(screen_cursor());
  const Value answer = call(user_function_, static_cast<int>(mode), cursor_.row + 1, cursor_.col);
  DvTui_setpos(before);
  if (answer.is_numeric_or_logical()) return answer.is_logical() ? answer.logical() : answer.integer();
  const std::string type = call("valtype", answer).string();
  vgs_rte(Err::developer_warning,
          "MEMOEDIT(): UDF should return numeric;variable not '" + type + "' - assuming RETURN 0");
  return 0;
}

}  // namespace dv::memo
