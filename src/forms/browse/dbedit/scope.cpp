// The records that DBEDIT() shows: those that meet the FOR condition, up to where the WHILE condition fails, and no
// more than the record limit from the start record on. The browse reaches them only through these movers, and no
// record that fails the FOR condition is ever one that they stop on.
#include <algorithm>

#include "core/runtime.h"
#include "forms/browse/dbedit/dbedit.h"

namespace dv::dbedit {
namespace {

int recno() { return call("recno").integer(); }
int lastrec() { return call("lastrec").integer(); }
bool at_eof() { return call("eof").is_true(); }
bool at_bof() { return call("bof").is_true(); }
void skip(int n) { call("dbskip", n); }
void go(int record) { call("dbgoto", record); }

// Where the record order cannot change under the browse, the first scan's answers can be kept.
bool order_is_stable() { return call("isdbexcl").is_true() || call("indexord").integer() == 0; }

bool shown(const DbEdit& edit) { return !at_eof() && meets_for(edit); }

}  // namespace

bool meets_for(const DbEdit& edit) {
  const TemporaryScope temporaries;
  return !edit.for_condition.is_block() || eval(edit.for_condition).is_true();
}

bool meets_while(const DbEdit& edit) {
  const TemporaryScope temporaries;
  return !edit.while_condition.is_block() || eval(edit.while_condition).is_true();
}

void go_past_end() { go(lastrec() + 1); }

void find_first_in_scope(DbEdit& edit) {
  while (!at_eof() && meets_while(edit) && !meets_for(edit)) {
    if (edit.limit && edit.position >= *edit.limit - 1) break;
    skip(1);
    ++edit.position;
  }
  if (at_eof() || !meets_while(edit) || !meets_for(edit)) go_past_end();
}

int skip_dbedit(DbEdit& edit, int n) {
  if (lastrec() == 0) return 0;
  int accepted_record = recno(), accepted_position = edit.position, moved = 0;
  if (n == 0) {
    skip(0);
    return 0;
  }
  if (n < 0) {
    while (moved > n) {
      if (edit.limit && edit.position <= 0) break;
      skip(-1);
      // Nothing lies before: the walk stays where it stood, also on a record deleted or filtered out under it, from
      // which the table went on to its first record.
      if (at_bof()) break;
      if (!meets_while(edit)) break;
      const bool accepted = meets_for(edit);
      if (accepted) accepted_record = recno();
      --edit.position;
      if (accepted) --moved, accepted_position = edit.position;
    }
  } else if (recno() <= lastrec()) {
    while (moved < n) {
      if (edit.limit && edit.position >= *edit.limit - 1) break;
      skip(1);
      if (at_eof()) {
        if (edit.append_mode) ++moved, accepted_record = recno();
        break;
      }
      if (!meets_while(edit)) break;
      const bool accepted = meets_for(edit);
      if (accepted) accepted_record = recno();
      ++edit.position;
      if (accepted) ++moved, accepted_position = edit.position;
    }
  }
  go(accepted_record);
  edit.position = accepted_position;
  return moved;
}

bool my_go_top(DbEdit& edit) {
  if (lastrec() == 0) return false;
  if (edit.cached_top > 0 && order_is_stable()) {
    go(edit.cached_top);
    edit.position = edit.start_position;
    return true;
  }
  go(edit.start_record);
  edit.position = edit.start_position;
  if (!edit.limit && edit.while_condition.is_block()) {
    int candidate = shown(edit) ? recno() : 0;
    for (;;) {
      skip(-1);
      if (at_bof() || !meets_while(edit)) break;
      if (meets_for(edit)) candidate = recno();
    }
    go(candidate > 0 ? candidate : edit.start_record);
  } else if (!edit.limit) {
    call("dbgotop");
  }
  if (!shown(edit)) find_first_in_scope(edit);
  if (!at_eof()) edit.cached_top = recno();
  return true;
}

bool my_go_bottom(DbEdit& edit) {
  if (lastrec() == 0) return false;
  int candidate = shown(edit) ? recno() : 0, candidate_position = edit.position;
  if (edit.cached_bottom > 0 && lastrec() == edit.start_count && order_is_stable() && !edit.append_mode) {
    go(edit.cached_bottom);
    edit.position = edit.cached_bottom_position;
    return true;
  }
  if (edit.limit || edit.while_condition.is_block()) {
    while (!at_eof() && (!edit.limit || edit.position < *edit.limit - 1)) {
      skip(1);
      if (at_eof() || !meets_while(edit)) break;
      ++edit.position;
      if (meets_for(edit)) candidate = recno(), candidate_position = edit.position;
    }
    edit.position = candidate_position;
    edit.cached_bottom_position = candidate_position;
  } else {
    call("dbgobottom");
    while (!at_bof() && !meets_for(edit)) skip(-1);
    candidate = shown(edit) ? recno() : 0;
  }
  if (candidate > 0) {
    go(candidate);
  } else {
    go_past_end();
  }
  if (!edit.append_mode && candidate > 0) edit.cached_bottom = candidate;
  return true;
}

void refresh_all(Value browse) {
  DbEdit* const edit = edit_of_browse(browse);
  if (edit != nullptr) edit->cached_top = edit->cached_bottom = 0;
  const int remembered = recno();
  send(browse, "refreshall");
  send(browse, "forcestable");
  if (remembered > lastrec()) return;
  if (recno() != remembered && (call("set", 11).is_true() || !call("dbfilter").is_empty())) return;
  const int most = std::max(get(browse, "rowcount").integer_or(1), 1);
  // Counts the moves that were made: an Up that meets the top moves nothing, and going back down past it would leave
  // the cursor a record below where the refresh put it.
  int steps = 0;
  while (recno() != remembered && !get(browse, "hittop").is_true() && steps < most) {
    send(browse, "up");
    send(browse, "forcestable");
    if (!get(browse, "hittop").is_true()) ++steps;
  }
  if (recno() == remembered) return;
  for (; steps > 0; --steps) {
    send(browse, "down");
    send(browse, "forcestable");
  }
}

}  // namespace dv::dbedit
