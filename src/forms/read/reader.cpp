#include "forms/read/reader.h"

#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/language/language.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/get/variable.h"
#include "forms/read/state.h"
#include "forms/read/validation.h"

namespace dv {
namespace {

using enum ExitState;

constexpr int kKeysAndLeftButton = 132;  // an event mask of INKEY()

int read_key() {
  const Value nil;
  const Value code = reader_runs_key_blocks() ? call("inkey", 0, kKeysAndLeftButton, nil, false)
                                              : call("inkeytrap", 0, kKeysAndLeftButton, nil, nil, nil, false);
  // In basic mode no key can come once the type-ahead buffer is empty.
  if (code.is_empty() && !terminal_mode() && !gui_mode()) read_state.killflag = true;
  return code.integer_or(key::none);
}

class Reader {
 public:
  Reader(Value object, Value list, KeyRules rules) : object_(object), list_(list), rules_(rules) {}

  int run() {
    send(object_, "setfocus");
    if (edits_) entry_value = send(object_, "varget");
    edits_gui_text_ = edits_ && gui_mode() && entry_value.is_text();

    // With nothing to edit the Get is left at once. Should VALID refuse that, a key has to come before the next try.
    if (edits_ && goes_on() && get(object_, "typeout").is_true()) {
      set_exit_state(object_, enter);
      pass();
    }
    while (goes_on()) pass();

    send(object_, "killfocus");
    if (error_standing_ || !get(object_, "message").is_empty()) call("statusmess");
    return clicked_;
  }

 private:
  bool goes_on() const { return exit_state(object_) == stay && !read_state.killflag; }

  void pass() {
    const TemporaryScope temporaries;
    if (const Value message = get(object_, "message"); !message.is_empty() && !error_standing_) {
      call("statusmess", message);
    }
    edits_ ? apply_keys() : let_object_run();

    const bool by_mouse = exit_state(object_) == mouse;
    const Value row = by_mouse ? call("mrow", true) : Value(), column = by_mouse ? call("mcol", true) : Value();
    if (!may_leave(object_)) {
      set_exit_state(object_, stay);
      error_standing_ |= !get(object_, "errvalbloc").is_empty();
      return;
    }
    error_standing_ = false;
    if (exit_state(object_) != mouse || list_.size() == 0) return;
    clicked_ = other_object_at(row, column);
    set_exit_state(object_, clicked_ > 0 ? enter : stay);
  }

  void apply_keys() const {
    const bool starts_at_home = edits_gui_text_ && vgsGlobSettingL(gset::gui_get_home_first, true);
    const bool fast =
        edits_gui_text_ && (get(object_, "guifast").is_true() || vgsGlobSettingL(gset::gui_get_fast_edit, false));
    if (starts_at_home && !clears_on_typing(object_)) apply_key(object_, key::home, rules_);

    for (Loop each_key; goes_on(); each_key.release_temporaries()) {
      const int code = fast ? send(object_, "editfast").integer_or(key::none) : read_key();
      if (code < key::first_mouse) read_state.prevreadkey = std::exchange(read_state.lastreadkey, code);
      apply_key(object_, code, rules_);
      if (starts_at_home && code == key::left_down && exit_state(object_) == mouse) read_key();  // the release
    }
  }

  // A control takes its value from its variable and gives it back: a change counts as an update, as a Get's does.
  void let_object_run() const {
    set_exit_state(object_, executing);
    const Held before(exchange_variable(object_));
    send(object_, "guivar2obj");
    send(object_, "exec");
    send(object_, "guiobj2var");
    if (!is_same_value(exchange_variable(object_), before)) read_state.updatedflag = true;
    const ExitState state = exit_state(object_);
    if (state == executing || (state == mouse && call("lastkey").integer_or(key::none) == key::left_double)) {
      set_exit_state(object_, enter);
    }
  }

  int other_object_at(Value row, Value column) const {
    for (int pos = 1; pos <= list_.size(); ++pos) {
      const Value other = snapshot(list_[pos]);
      if (other.is_same(object_) || !is_enabled(other) || !understands(other, "hittest")) continue;
      if (send(other, "hittest", row, column, true).integer_or(0) != 0) return pos;
    }
    return 0;
  }

  const Value object_, list_;
  const KeyRules rules_;
  const bool edits_ = is_get(object_);
  bool edits_gui_text_ = false;
  bool error_standing_ = false;  // the status line shows the text of a failed VALID
  int clicked_ = 0;
};

KeyRules rules_of(Value force) { return force.logical_or(false) ? KeyRules::forced : KeyRules::normal; }

}  // namespace

QuietMouse::QuietMouse() {
  if (!is_declared("_omouse") || !has_member(variable("_omouse"), MemberQuery::variable, "devwarning")) return;
  mouse_ = variable("_omouse");
  warned_ = get(mouse_, "devwarning");
  put(mouse_, "devwarning", false);
}

QuietMouse::~QuietMouse() {
  if (mouse_.is_object()) without_break([this] { put(mouse_, "devwarning", warned_); });
}

bool reader_runs_key_blocks() { return vgsGlobSettingL(gset::get_reads_with_inkey, true); }

bool clears_on_typing(Value object) {
  return upper_case(get(object, "picture").text_or("")).find("@K") != std::string::npos;
}

int get_reader(Value object, Value list, KeyRules rules) {
  if (!is_enabled(object)) return 0;
  const QuietMouse quiet;
  entry_value = Value();
  read_state.lastreadkey = read_state.prevreadkey = key::none;
  if (const Value name = get(object, "name"); name.is_text()) put(object, "name", national_upper(name.text()));
  if (!may_enter(object)) return 0;
  return Reader(object, list.is_array() ? list : public_get_list(), rules).run();
}

// GETREADER(oGet, [aGetList], [lForce]): the position of the object that was clicked, or 0.
DV_PROCEDURE(getreader) { return get_reader(frame.param(0), frame.param(1), rules_of(frame.args[2])); }

// GETAPPLYKEY(oGet, nKey, [lForce])
DV_PROCEDURE(getapplyke) {
  apply_key(frame.param(0), frame.args.integer_or(1, key::none), rules_of(frame.args[2]));
  return {};
}

}  // namespace dv
