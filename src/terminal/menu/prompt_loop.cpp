// The class `_tPrompt`: the key loop of MENU TO.
#include <cstdlib>

#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/trace/read_var.h"
#include "core/value/access.h"
#include "forms/menu/menu.h"
#include "forms/menu/prompt_commands.h"
#include "terminal/menu/drawing.h"
#include "terminal/menu/keys.h"
#include "terminal/menu/prompt.h"
#include "terminal/screen/screen.h"

namespace dv::menu {
namespace {

// An input block answers one of these, the number of an item to move to, or minus the number of one to choose.
constexpr int kLeave = 0, kIgnoreKey = 5000;
constexpr int kNothingSelectable = -1;

int MENUINPUT(Value prompt, int key) {
  if (const auto moved = position_after_move(prompt, key)) return *moved;
  if (key == key::escape || key == key::none) return kLeave;
  const bool chooses = key == key::enter || key == key::page_up || key == key::page_down ||
                       (key == key::space && prompt[kSpaceChooses].is_true());
  if (chooses) return -current_position(prompt);
  const int named = position_of_letter(prompt, key, item_count(prompt));
  return named == 0 ? kIgnoreKey : flags.confirm ? named : -named;
}

// While a program's code runs inside a menu that allows nested ones, no prompts are pending.
class [[nodiscard]] PendingPromptsAside : Pinned {
 public:
  explicit PendingPromptsAside(Value prompt) {
    if (!prompt[kAllowsNested].is_true() || !pending_prompts().is_object()) return;
    pending_ = pending_prompts();
    pending_prompts() = Value();
  }
  ~PendingPromptsAside() {
    if (pending_.is_object()) pending_prompts() = pending_;
  }

 private:
  Held pending_;
};

class PromptLoop {
 public:
  PromptLoop(Value prompt, int start, const KeptCursorShape& cursor)
      : prompt_(prompt), current_(start), cursor_(cursor) {}

  int run() {
    for (Loop pass; !ends_with_next_key(); pass.release_temporaries()) continue;
    store_in_variable();
    send(prompt_, "display", -current_, message_, false);
    note_end_of(item_at(prompt_, current_ > 0 ? current_ : send(prompt_, "getlast").integer()));
    return current_;
  }

 private:
  bool ends_with_next_key() {
    const int key = wait_for_key();
    if (is_taken_by_binding(key)) return false;
    const double answer = answer_to(key);
    if (answer >= kIgnoreKey) return false;
    const int position = held_to(std::abs(answer), 0, INT32_MAX, 0);  // NaN names no prompt
    if (answer != kLeave && !became_current(prompt_, position)) return false;
    unhighlight();
    current_ = position;
    if (answer > 0) return false;
    highlight();
    if (!action_agrees()) return false;
    unhighlight();
    return true;
  }

  void highlight() { message_ = send(prompt_, "display", -current_); }
  void unhighlight() const { send(prompt_, "display", current_, message_); }

  void point_at_current() const {
    if (const Value item = item_at(prompt_, current_); item.is_object()) {
      const CellPos place = place_of(item);
      call("setpos", place.row, place.col);
    }
  }

  static void park_cursor() { call("setpos", 0, vgmaxcol()); }

  // Without SET INTENSITY the cursor marks the current item.
  int wait_for_key() {
    {
      const ScreenUpdate update;
      send(prompt_, "select", current_);
      highlight();
      if (flags.intensity) {
        call("setcursor", 0);
        park_cursor();
      } else {
        cursor_.restore();
        point_at_current();
      }
    }
    const int key = call("inkey", get(prompt_, "timeout")).integer_or(key::none);
    point_at_current();
    return key;
  }

  void store_in_variable() const {
    if (prompt_[kVariableBlock].is_block()) eval(snapshot(prompt_[kVariableBlock]), current_);
  }

  // Runs what SET KEY has bound to the key. Esc still counts afterwards, unless that read other keys.
  bool is_taken_by_binding(int key) const {
    const bool bound = !call("_setkeyeva", key, true, false).is_empty();
    const PendingPromptsAside aside(prompt_);
    store_in_variable();
    if (!bound || call("_setkeyeva", key, true, true).is_empty()) return false;
    return key != key::escape || call("lastkey").integer_or(key::none) != key::escape;
  }

  double answer_to(int key) const {
    point_at_current();
    const Value input = snapshot(prompt_[kInputBlock]);
    const double answer = input.is_block() ? eval(input, prompt_, key).number() : MENUINPUT(prompt_, key);
    park_cursor();
    return answer;
  }

  bool action_agrees() const {
    const Value item = item_at(prompt_, current_);
    const Value action = item.is_object() ? get(item, "data") : Value();
    return !action.is_block() || eval(action, current_, item, prompt_).logical_or(true);
  }

  // For ROW() and COL(); the visible cursor follows with the next output.
  static void note_end_of(Value item) {
    if (!item.is_object()) return;
    const CellPos place = place_of(item);
    send(std_io(), "col", false, place.col + length(get(item, "caption").text()));
    send(std_io(), "row", false, place.row);
  }

  const Value prompt_;
  int current_;
  const KeptCursorShape& cursor_;
  Held message_;
};

}  // namespace

Value menuto(Method& m) {
  const ScopedValue read_var(vgs_readvar_name, vgs_readvar_name);
  const KeptCursorShape cursor;
  if (!m.self[kStartAssigned].is_true()) put(m.self, "curritem", 1);
  m.self[kStartAssigned] = true;
  put(m.self, "border", "");
  m.self[kSpaceChooses] = vgsGlobSettingL(gset::prompt_select_by_space, true);
  send(m.self, "display", 0);

  const int start = current_position(m.self) > 0 ? current_position(m.self) : send(m.self, "getfirst").integer();
  if (start == 0) return kNothingSelectable;
  if (m.args[1].is_block()) m.self[kVariableBlock] = m.args[1];
  if (!m.self[kVariableBlock].is_block()) {
    vgs_rte(Err::developer_warning,
            "_tPrompt:MenuTo([block]) neither block param;nor oPrompt:bBlock instance specified,;"
            "cannot on-line update resulting variable");
  }
  return PromptLoop(m.self, start, cursor).run();
}

}  // namespace dv::menu
