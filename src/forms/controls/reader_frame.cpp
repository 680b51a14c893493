#include "forms/controls/reader_frame.h"

#include <algorithm>

#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/startup/console.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "forms/controls/control_members.h"

namespace dv::controls {
namespace {

// A terminal wait is cut into slices, so that the end of the input is seen while it waits.
constexpr double kWaitSliceSeconds = 0.5;

int queued_key(Value object) {
  const Value queued = get(object, "keypress");
  if (!queued.is_numeric() || queued.integer() == key::none) return key::none;
  put(object, "keypress", Value());
  return queued.integer();
}

}  // namespace

std::string wrong_class_text(const char* title, Value object) {
  const std::string what = object.is_object() ? call("isobjclass", object)[1].string() : "not object";
  return std::string(title) + "(): wrong object class - " + what;
}

bool KeySet::has(int key) const {
  if (key == key::none) return false;
  if (key::is_character(key) && characters.find(static_cast<char>(key)) != characters.npos) return true;
  return std::ranges::find(codes, key) != codes.end() || (test != nullptr && test(key));
}

Value ControlReading::run() {
  if (!traits_.accepts(object_)) {
    vgs_rte(Err::argument_type, wrong_class_text(traits_.title, object_));
    return {};
  }
  send(object_, "setfocus");
  send(object_, "display");
  in_read_ = control::is_read_by_read(object_);
  start();
  if (traits_.empties_typeahead) call("__keyboard");
  for (Loop pass; handle(next_key()) == Step::read_on; pass.release_temporaries()) {
    if (ran_dry_) {
      set_state(ExitState::escape);
      break;
    }
  }
  finish();
  if (!in_read_ && traits_.marks_unread) set_state(ExitState::unread);
  send(object_, "killfocus");
  if (traits_.empties_typeahead) {
    call("__keyboard");
    call("inkey");
  }
  return answer();
}

Step ControlReading::leave(ExitState state) const {
  set_state(state);
  return Step::leave;
}

void ControlReading::set_state(ExitState state) const { put(object_, "exitstate", static_cast<int>(state)); }

int ControlReading::hit_at_mouse() const {
  return send(object_, "hittest", call("mrow", true), call("mcol", true), true).integer_or(0);
}

int ControlReading::hit_at_click() const {
  return send(object_, "hittest", call("mrowclick", true), call("mcolclick", true), true).integer_or(0);
}

int ControlReading::next_key() {
  if (traits_.takes_keypress) {
    if (const int queued = queued_key(object_); queued != key::none) return queued;
  }
  const int mask = traits_.event_mask;
  return key_or_escape([mask](Value seconds) { return call("inkeytrap", seconds, mask > 0 ? Value(mask) : Value()); },
                       ran_dry_);
}

// In basic mode no key can come once the type-ahead buffer is empty; in terminal mode none after the end of input; in
// any mode none but those typed ahead during an end that a signal asked for.
bool key_can_come() {
  const bool ending = end_takes_keys();
  if ((gui_mode() && !ending) || call("nextkey").integer_or(key::none) != key::none) return true;
  return !ending && !input_ended && terminal_mode();
}

int key_when_none_comes() { return end_takes_keys() ? key_for_asked_end() : key::escape; }

int key_or_escape(const std::function<Value(Value seconds)>& wait, bool& ran_dry) {
  const Value seconds = terminal_mode() ? Value(kWaitSliceSeconds) : Value(0);
  for (Loop pass; key_can_come(); pass.release_temporaries()) {
    if (const int code = wait(seconds).integer_or(key::none); code != key::none) return code;
  }
  ran_dry = true;
  return key_when_none_comes();
}

bool is_of_class(Value object, const char* class_name) {
  return object.is_object() && call("isobjclass", object, class_name).is_true();
}

bool setting_lists(int setting, int key) {
  const Value codes = vgsGlobSettingA(setting);
  return codes.is_array() && call("ascan", codes, key).integer_or(0) > 0;
}

}  // namespace dv::controls
