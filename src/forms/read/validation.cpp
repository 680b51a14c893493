#include "forms/read/validation.h"

#include <optional>

#include "core/global_settings.h"
#include "core/language/language.h"
#include "forms/read/scoreboard.h"
#include "forms/read/state.h"

namespace dv {
namespace {

// Global settings.
constexpr int kBlankDateIsValid = 213;
constexpr int kRangeChecksUnchanged = 222;

struct Assignment {
  Value before, after;
};

// A block may answer with another block.
Value evaluate(Value clause, Value object) {
  do clause = eval(clause, object);
  while (clause.is_block());
  return clause;
}

bool verdict(Value result, Value object, const char* clause) {
  if (!result.is_logical() && develop_mode()) {
    const double row = optional_member(object, "row").number_or(0),
                 column = optional_member(object, "col").number_or(0);
    vgs_rte(Err::developer_warning, format("@ %g,%g GET %s %s ...;should return logical, assuming success", row, column,
                                           national_lower(get(object, "name").text_or("")).c_str(), clause));
  }
  return result.logical_or(true);
}

// False when the object has no reaction of its own.
bool react_to_failure(Value object) {
  const Value reaction = optional_member(object, "errvalbloc");
  if (reaction.is_block()) eval(reaction, object);
  if (reaction.is_text()) call("statusmess", reaction);
  return reaction.is_block() || reaction.is_text();
}

bool passes_when(Value object) {
  const Value when = optional_member(object, "preblock");
  if (when.is_nil()) return true;
  const ScopedValue updated(read_state.updatedflag, read_state.updatedflag);
  const Value result = evaluate(when, object);
  send(object, "display", true);
  show_scoreboard();
  return verdict(result, object, "WHEN");
}

bool passes_date_check(Value object) {
  if (!send(object, "baddate").is_true()) return true;
  const bool blank = get(object, "type").text_or("") == "D" && get(object, "emptydate").is_true();
  if (blank && vgsGlobSettingL(kBlankDateIsValid, true)) return true;
  send(object, "home");
  if (!react_to_failure(object)) report_bad_date();
  show_scoreboard();
  return false;
}

std::optional<Assignment> assign_if_changed(Value object) {
  std::optional<Assignment> made;
  if (get(object, "changed").is_true()) {
    const Value before = send(object, "varget");
    send(object, "assign");
    made = {before, send(object, "varget")};
    if (!is_same_value(made->after, entry_value)) read_state.updatedflag = true;
  }
  send(object, "reset");
  return made;
}

void cursor_to(Value object, size_t columns_further = 0) {
  if (!has_member(object, MemberQuery::access, "row")) return;
  call("setpos", get(object, "row"), get(object, "col").number_or(0) + static_cast<double>(columns_further));
}

bool passes_valid(Value object, Check check) {
  const Value valid = optional_member(object, "postblock");
  if (valid.is_nil()) return true;
  const bool updated = read_state.updatedflag, edits = is_get(object);
  cursor_to(object, edits ? get(object, "buffer").text_or("").size() : 0);
  const bool passed = verdict(evaluate(valid, object), object, "VALID");
  if (check == Check::only) return passed;

  if (edits) {
    send(object, "home");
    cursor_to(object);
    show_scoreboard();
    send(object, "updatebuffer");
    read_state.updatedflag = updated;
  }
  return end_if_killed(object) || passed;
}

Check check_of(Value check_only) { return check_only.logical_or(false) ? Check::only : Check::and_act; }

}  // namespace

bool is_same_value(Value a, Value b) { return same_family(a.type(), b.type()) && a == b; }

bool may_enter(Value object, Check check) {
  const bool allowed = passes_when(object) && !read_state.killflag;
  if (check == Check::and_act) {
    set_exit_state(object, read_state.killflag ? ExitState::escape : allowed ? ExitState::stay : ExitState::refused);
  }
  return allowed;
}

bool may_leave(Value object, Check check) {
  if (exit_state(object) == ExitState::escape) return true;
  std::optional<Assignment> assignment;
  if (object.is_a("_get")) {
    if (!passes_date_check(object)) return false;
    if (check == Check::and_act) assignment = assign_if_changed(object);
  }
  if (passes_valid(object, check)) return true;

  // A value that the VALID block stored itself stays.
  if (assignment && is_same_value(send(object, "varget"), assignment->after))
    send(object, "varput", assignment->before);
  react_to_failure(object);
  return false;
}

// GETPREVALIDATE(oGet, [lCheckOnly]): whether the object may be entered.
DV_PROCEDURE(getprevali) { return may_enter(frame.param(0), check_of(frame.args[1])); }

// GETPOSTVALIDATE(oGet, [lCheckOnly]): whether the object may be left.
DV_PROCEDURE(getpostval) { return may_leave(frame.param(0), check_of(frame.args[1])); }

// RANGECHECK(oGet, , xLow, xHigh): whether a changed value lies within the bounds.
DV_PROCEDURE(rangecheck) {
  const Value object = frame.param(0), low = frame.param(2), high = frame.param(3);
  if (!get(object, "changed").is_true() && !vgsGlobSettingL(kRangeChecksUnchanged, false)) return true;
  const Value value = send(object, "varget");
  if (value >= low && value <= high) return true;
  report_range(object, low, high);
  return false;
}

}  // namespace dv
