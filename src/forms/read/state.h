// What the READ system remembers, and what it asks of every object that it drives.
#pragma once

#include <string>

#include "core/runtime.h"
#include "forms/exit_state.h"
#include "forms/members.h"

namespace dv {

struct Caller {
  std::string name;
  int line = 0;
};

// The nearest procedure that is no code block, and is not among `skipped`, a list like "|ONE|TWO|".
Caller nearest_caller(std::string_view skipped = "");

// Each READ has its own, and gives the outer one back at its end.
struct ReadProgress {
  bool attopflag = false;  // the last move was turned back at the top, or jumped there
  bool atbottomflag = false;
  ExitState lastexit = ExitState::stay;   // of the last move
  ExitState direction = ExitState::down;  // in which a refusal is passed when that move was a jump or a wrap
  int lastpos = 0;                        // where it started
  Caller caller;
};

// Nested READs share the rest.
struct ReadState {
  ReadProgress progress;
  bool updatedflag = false;
  bool killflag = false;
  bool saveflag = false;
  int pendingpos = 0;   // chosen by READSELECT() for the next move
  int lastreadkey = 0;  // not counting the mouse
  int prevreadkey = 0;
};

inline ReadState read_state;
inline Static active_object;
inline Static entry_value;  // of the active Get's variable, when it took the focus
inline Static format_block;

// The variable `GetList`, or NIL.
Value public_get_list();

// READSELECT(): the position of the next object to read, or 0.
int select_object(Value list, Value selection);

// ---- Objects ----

bool is_get(Value object);  // by its `classname`
inline bool is_enabled(Value object) { return optional_member(object, "getenabled").is_true(); }

// NIL abandons the READ, as escape does.
inline ExitState exit_state(Value object) {
  return static_cast<ExitState>(get(object, "exitstate").integer_or(static_cast<int>(ExitState::escape)));
}
inline void set_exit_state(Value object, ExitState state) { put(object, "exitstate", state); }

// The keys that a click on the object left to be typed.
inline std::string click_keys(Value object) { return std::string(optional_member(object, "onclickkey").text_or("")); }

// After a program's block: ends the READ when that killed it or took the focus from a Get. True when it did.
bool end_if_killed(Value object);

}  // namespace dv
