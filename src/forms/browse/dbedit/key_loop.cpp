// DBEDIT()'s key loop: stabilise, tell the user function how things stand, wait for a key and act on it.
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/status.h"
#include "forms/browse/dbedit/dbedit.h"
#include "forms/controls/reader_frame.h"

namespace dv::dbedit {
namespace {

constexpr int kKeyEvents = 128;
constexpr double kPollSeconds = 1;

Value colpos(Value browse) { return get(browse, "colpos"); }

Value ask(const DbEdit& edit, int mode) { return eval(edit.user_function, mode, colpos(edit.browse), edit.browse); }

void stabilise_until_key(Value browse) {
  while (!send(browse, "stabilize").is_true() && call("nextkey").integer_or(0) == 0) {
  }
}

void ring_bell() {
  const Value none;
  call("qqout6", none, none, none, none, none, none, "\a");
}

// None once no key can come any more: at the end of input, or during an end that a signal asked for. A wait without
// limit is made of short ones, so that it sees that too.
std::optional<int> wait_for_key(Value browse) {
  const double interval = get(browse, "autorefres").number_or(0);
  for (;;) {
    const int key = call("inkey", interval > 0 ? interval : kPollSeconds, kKeyEvents).integer_or(0);
    if (key == key::none && !controls::key_can_come()) return std::nullopt;
    if (key != key::none || interval > 0) return key;
  }
}

// The procedure that called DBEDIT(), past any code blocks.
int caller_level() {
  int level = 1;
  while (call("upper", call("procname", level)).string().starts_with("CB_")) ++level;
  if (call("procname", level).string().empty()) --level;
  return level;
}

void run_set_key_block(Value browse, int key) {
  const Value block = call("setkey", key);
  if (!block.is_block()) return;
  const int level = caller_level();
  eval(block, call("procname", level), call("procline", level),
       "DBEDIT_C" + call("ltrim", call("str", colpos(browse))).string());
}

void leave_append_mode(DbEdit& edit) {
  edit.append_mode = false;
  refresh_all(edit.browse);
}

// Answer 3: show the empty record after the last one.
void enter_append_mode(DbEdit& edit) {
  const Value browse = edit.browse;
  if (call("recno").integer() <= call("lastrec").integer() || !edit.append_mode) {
    if (!edit.append_mode) {
      edit.append_mode = true;
    } else {
      send(browse, "refreshcurrent");
      send(browse, "forcestable");
      call("dbgobottom");
    }
    send(browse, "down");
  }
  send(browse, "forcestable");
  const int next = as_answer(ask(edit, kIdle));
  if (!call("eof").is_true() && next != kAppend) leave_append_mode(edit);
}

// False when the answer ends DBEDIT().
bool act_on_state_answer(DbEdit& edit, int answer) {
  switch (answer) {
    case kEnd: return false;
    case kGoOn: send(edit.browse, "refreshcurrent"); break;
    case kRefresh: leave_append_mode(edit); break;
    case kAppend: enter_append_mode(edit); break;
    default: send(edit.browse, "refreshcurrent"); ring_bell();
  }
  return true;
}

bool act_on_key_answer(DbEdit& edit, int answer) {
  if (answer == kEnd) return false;
  if (answer == kRefresh) {
    if (edit.append_mode || call("eof").is_true()) {
      edit.append_mode = false;
      send(edit.browse, "gobottom");
    }
    refresh_all(edit.browse);
  } else {
    send(edit.browse, "refreshcurrent");
  }
  return true;
}

struct Move {
  int key;
  const char* message;
  enum { same, leave_append, hit_bottom, down } in_append_mode;
};
constexpr Move kMoves[] = {
    {key::up, "up", Move::leave_append},
    {key::down, "down", Move::hit_bottom},
    {key::left, "left", Move::same},
    {key::right, "right", Move::same},
    {key::page_up, "pageup", Move::leave_append},
    {key::page_down, "pagedown", Move::hit_bottom},
    {key::home, "home", Move::same},
    {key::end, "end", Move::same},
    {key::ctrl_left, "panleft", Move::same},
    {key::ctrl_right, "panright", Move::same},
    {key::shift_tab, "scrollleft", Move::same},
    {key::tab, "scrollright", Move::same},
    {key::ctrl_home, "panhome", Move::same},
    {key::ctrl_end, "panend", Move::same},
    {key::ctrl_page_up, "gotop", Move::leave_append},
    {key::ctrl_page_down, "gobottom", Move::leave_append},
};

// False when the loop does not handle the key itself.
bool moved_by(DbEdit& edit, int key) {
  const Value browse = edit.browse;
  if (key == key::none) {
    if (get(browse, "autorefres").number_or(0) > 0) refresh_all(browse);
    return true;
  }
  for (const Move& move : kMoves) {
    if (move.key != key) continue;
    if ((key == key::tab || key == key::shift_tab) && edit.has_user_function()) return false;
    if (edit.append_mode && move.in_append_mode == Move::leave_append) {
      leave_append_mode(edit);
    } else if (edit.append_mode && move.in_append_mode == Move::hit_bottom) {
      put(browse, "hitbottom", true);
    } else {
      send(browse, Name(std::string_view(move.message)));
      if (key == key::down) send(browse, "forcestable");
    }
    return true;
  }
  return false;
}

// One pass of the loop; false when it ends DBEDIT().
bool pass(DbEdit& edit) {
  const Value browse = edit.browse;
  const int freeze = get(browse, "freeze").integer_or(0);
  if (colpos(browse).integer_or(0) <= freeze) put(browse, "colpos", freeze + 1);
  if (!get(browse, "stable").is_true()) stabilise_until_key(browse);
  show_default_message(browse);
  if (get(browse, "stable").is_true() && edit.has_user_function()) {
    call("devpos", call("row"), call("col"));
    const int mode = get(browse, "hittop").is_true()      ? kTopHit
                     : get(browse, "hitbottom").is_true() ? kBottomHit
                     : call("reccount").integer() == 0    ? kEmpty
                                                          : kIdle;
    if (!act_on_state_answer(edit, as_answer(ask(edit, mode)))) return false;
    stabilise_until_key(browse);
  }
  show_default_message(browse);
  const std::optional<int> typed = wait_for_key(browse);
  if (!typed) return false;  // as Esc, whatever the user function would make of that
  const int key = *typed;
  run_set_key_block(browse, key);
  if (moved_by(edit, key)) return true;
  if (edit.has_user_function()) {
    send(browse, "forcestable");
    const int answer = as_answer(ask(edit, kKey));
    show_default_message(browse);
    return act_on_key_answer(edit, answer);
  }
  return key != key::escape && (key != key::enter || edit.field_editing);
}

// Only 0 and .F. end DBEDIT() before its first key.
bool ends_at_start(Value answer) {
  return (answer.is_numeric() && answer.number() == 0) || (answer.is_logical() && !answer.logical());
}

}  // namespace

int as_answer(Value answer) { return answer.is_numeric() ? answer.integer() : kGoOn; }

void run_key_loop(DbEdit& edit) {
  const Value browse = edit.browse;
  const bool started = !edit.has_user_function() || !ends_at_start(ask(edit, kStart));
  if (started) {
    // A WHILE condition alone starts where the program stands; a FOR condition looks for its first record.
    if (edit.for_condition.is_block()) find_first_in_scope(edit);
    edit.start_record = call("recno").integer();
    edit.start_position = edit.position;
    for (Loop passes; pass(edit); passes.release_temporaries()) {
    }
    // Keys typed ahead may have cut the last stabilising short; the pointer must be on the cursor's record.
    send(browse, "forcestable");
  }
  if (gui_mode()) {
    call("statusmess", "");
    drop_message_table();
  }
  call("setcursor", edit.saved_cursor);
}

}  // namespace dv::dbedit
