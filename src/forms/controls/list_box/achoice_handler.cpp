// ACHOICEHANDLER: the key loop of ACHOICE() over a list box, in every i/o mode, with the classic user-function
// protocol.
#include <cstdint>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "core/status.h"
#include "forms/controls/list_box/choice_protocol.h"
#include "forms/controls/list_box/list_box.h"
#include "forms/controls/reader_frame.h"
#include "forms/read/key_traps.h"
#include "io/console/mouse.h"

namespace dv::list_box {
namespace {

constexpr int kChoiceEvents = 510;  // the event mask of its key wait

using Mode = choice::Mode;
using enum choice::Answer;

bool is_mouse_event(int key) { return key >= key::first_mouse && key <= key::first_mouse + 34; }

class Choice {
 public:
  Choice(Value box, Value function) : box_(box) {
    function_ = function.is_text() ? std::string(function.text()) : "";
    with_function_ = !function_.empty() && is_function(function_);
    for (int i = 1; i <= count() && none_selectable_; ++i) none_selectable_ = !selectable(i);
    put(box_, "selectbysi", vgsGlobSettingL(gset::achoice_select_by_click, true));
    put(box_, "selectbysp", vgsGlobSettingL(gset::achoice_select_by_space, true));
    put(box_, "filterkeys", false);
    call("__keyboard");
  }

  int run() {
    // Each pass hides the cursor, so its shape is kept once, before the first pass: a later look would find it hidden.
    const bool terminal = terminal_mode();
    const Value cursor = terminal ? snapshot(call("setcursor", 0)) : Value();
    const ScopeExit back([&] {
      without_break([&] {
        if (terminal) call("setcursor", cursor);
      });
    });
    // Once no key can come the Esc given in its place ends the choice, even where a user function would go on.
    for (Loop pass; !left_; pass.release_temporaries()) {
      step();
      if (ran_dry_ && !left_) finish(0);
    }
    return result_;
  }

 private:
  int count() const { return get(box_, "itemcount").integer_or(0); }
  int current() const { return get(box_, "curritemno").integer_or(0); }
  int buffer() const { return get(box_, "buffer").integer_or(0); }
  int top_item() const { return get(box_, "topitem").integer_or(0); }
  bool selectable(int number) const { return send(box_, "itemselectable", number).is_true(); }
  void select(int number) const { send(box_, "select", number); }
  void move(std::string_view message) const { send(box_, Name(message)); }
  bool is_set(const char* flag) const { return get(box_, std::string_view(flag)).is_true(); }
  bool choice_ends() const { return vgsGlobSettingL(gset::achoice_choice_ends, true) && !flags.confirm; }

  void finish(int result) {
    send(box_, "killfocus");
    result_ = result;
    left_ = true;
  }

  int next_key() {
    return controls::key_or_escape([](Value seconds) { return call("inkey", seconds, kChoiceEvents); }, ran_dry_);
  }

  void step() {
    if (terminal_mode()) call("setcursor", 0);
    mode_ = Mode::idle;
    called_ = exception_ = leave_ = false;
    page_ = get(box_, "itemsvisib").integer_or(0);
    int key = next_key();
    if (key != key::none && vgsSetKeyEval(key, true) != KeyTrap::none &&
        (key != key::escape || call("lastkey").integer_or(0) != key::escape)) {
      return;
    }
    const int typed = key;
    if (selects(key)) {
      if (!selectable(buffer())) return;
      call("__keyboard", std::string(1, static_cast<char>(key::enter)), false);
      call("inkey");
      key = key::enter;
    }
    if (is_mouse_event(key) && !vgsGlobSettingL(gset::achoice_every_key, false)) return;
    if (!dispatch(key, typed) || left_) return;
    if (with_function_ && !called_ && (exception_ || vgsGlobSettingL(gset::achoice_every_key, false))) {
      mode_ = key != key::none && none_selectable_      ? Mode::nothing_selectable
              : key != key::none && mode_ == Mode::idle ? Mode::exception
                                                        : Mode::idle;
      call_function();
    }
    if (called_ && act_on_answer()) return;
    if (leave_) left_ = true;
  }

  bool selects(int key) const {
    if (key == key::space && is_set("selectbysp")) return true;
    // A double click chooses the item under it; a release of the button only while `selectbysi` is on.
    if (key != key::left_double && (key != key::left_up || !is_set("selectbysi"))) return false;
    // Where the click was that gave the key, in pixels: the mode's key reader recorded it.
    return send(box_, "hittest", mouse::last_click.row, mouse::last_click.column, true).integer_or(0) > 0;
  }

  // False when the key is done with and the next one is to come.
  bool dispatch(int key, int typed) {
    switch (key) {
      case key::escape: with_function_ ? void(exception_ = true) : finish(0); break;
      case key::enter:
        if (!with_function_) return enter(typed);
        exception_ = true;
        break;
      case key::up: up(); break;
      case key::down: down(); break;
      case key::left:
      case key::right:
        if (with_function_) {
          exception_ = true;
        } else if (vgsGlobSettingL(gset::achoice_left_right_leave, false)) {
          finish(0);
        }
        break;
      case key::page_up: page(ScrollCode::page_up, -1); break;
      case key::page_down: page(ScrollCode::page_down, 1); break;
      case key::ctrl_page_up: first(); break;
      case key::ctrl_page_down: last(); break;
      case key::ctrl_home: window_first(); break;
      case key::ctrl_end: window_last(); break;
      default: other(key);
    }
    return true;
  }

  bool enter(int typed) {
    if (!selectable(buffer())) return false;
    result_ = buffer();
    if (typed == key::enter || (result_ > 0 && choice_ends())) finish(result_);
    return true;
  }

  void other(int key) {
    if (key == key::home && !with_function_) return first();
    if (key == key::end && !with_function_) return last();
    if (is_mouse_event(key)) {
      exception_ = true;
    } else if (key >= key::space && key <= UINT8_MAX &&
               (!with_function_ || vgsGlobSettingL(gset::achoice_udf_letters, false))) {
      search(key);
    } else if (with_function_) {
      exception_ = true;
    }
  }

  void up() {
    if (current() == 1) mode_ = Mode::top_hit;
    none_selectable_ ? select(current() - 1) : move("previtem");
    if (with_function_ && is_set("hittop")) call_function(Mode::top_hit);
  }

  void down() {
    if (current() == count()) mode_ = Mode::bottom_hit;
    none_selectable_ ? select(current() + 1) : move("nextitem");
    if (with_function_ && is_set("hitbottom")) call_function(Mode::bottom_hit);
  }

  void page(ScrollCode code, int direction) {
    const int before = buffer();
    if (const Value bar = get(box_, "vscroll"); bar.is_object() || bar.is_text()) {
      send(box_, "scroll", static_cast<int>(code));
    } else {
      const int top = direction < 0 ? std::max(1, top_item() - page_) : std::min(top_item() + page_, count());
      put(box_, "topitem", top);
      select(before + direction * page_);
    }
    if (!none_selectable_ && !selectable(current())) move(direction < 0 ? "previtem" : "nextitem");
    const bool hit = is_set(direction < 0 ? "hittop" : "hitbottom");
    if (with_function_ && (hit || buffer() == before)) call_function(direction < 0 ? Mode::top_hit : Mode::bottom_hit);
  }

  void first() { none_selectable_ ? select(1) : move("firstitem"); }

  void last() {
    select(count());
    if (!none_selectable_ && !selectable(current())) move("previtem");
  }

  // The first and the last item of the window that can be chosen.
  void window_first() {
    select(top_item());
    for (int before = -1; !none_selectable_ && current() <= count() && !selectable(current()) && before != current();) {
      before = current();
      move("nextitem");
    }
  }

  void window_last() {
    select(top_item() + page_ - 1);
    for (int before = -1; !none_selectable_ && current() > 1 && !selectable(current()) && before != current();) {
      before = current();
      move("previtem");
    }
  }

  // From the item after the current one, by hot key and by first letter, then by first letter alone.
  void search(int key) {
    const std::string letter(1, static_cast<char>(key));
    const int start = current() == count() ? 1 : current() + 1;
    const Value nil;
    int found = send(box_, "findtext", letter, start, false, nil, true, true, true).integer_or(0);
    if ((found == 0 || found == current()) && key != key::space) {
      found = send(box_, "findtext", letter, start, false, nil, nil, true, true).integer_or(0);
    }
    result_ = found;
    select(found > 0 ? found : current());
    exception_ = true;
    leave_ = found > 0 && choice_ends();
  }

  void call_function(Mode mode) {
    mode_ = mode;
    call_function();
  }

  void call_function() {
    saved_current_ = current();
    answer_ =
        snapshot(call(Name(function_), static_cast<int>(mode_), saved_current_, saved_current_ - top_item(), box_));
    called_ = true;
  }

  // True when the answer ends this pass.
  bool act_on_answer() {
    if (!answer_.is_numeric()) return choose_found();
    // A negative answer names the item to go to, so the most negative has a positive one as well.
    const int answer = answer_.integer_within(-INT32_MAX, INT32_MAX, 0);
    if (answer < 0) {
      select(-answer);
      return true;
    }
    switch (answer) {
      case kAbandon: finish(0); return true;
      case kChoose: finish(buffer()); return true;
      case kGoOn: select(saved_current_); return true;
      case kSearch: {
        const int found =
            send(box_, "findtext", std::string(1, static_cast<char>(call("lastkey").integer_or(0))), Value(), false)
                .integer_or(0);
        select(found > 0 ? found : saved_current_);
        return true;
      }
      default: return choose_found();
    }
  }

  bool choose_found() const {
    select(result_ > 0 ? result_ : saved_current_);
    return false;
  }

  const Value box_;
  std::string function_;
  bool with_function_ = false;
  bool none_selectable_ = true;
  Mode mode_ = Mode::idle;
  bool called_ = false, exception_ = false, leave_ = false, left_ = false;
  bool ran_dry_ = false;  // no key can come any more
  int page_ = 0, result_ = 0, saved_current_ = 0;
  Held answer_;
};

}  // namespace

// ACHOICEHANDLER(oList, x1, x2, x3, [cUserFunction]): the item chosen, or 0.
DV_PROCEDURE(achoicehan) {
  const Value box = frame.args[0];
  if (!controls::is_of_class(box, "_listbox")) {
    vgs_rte(Err::argument_type, controls::wrong_class_text("AchoiceHandler", box));
    return 0;
  }
  return Choice(box, frame.args[4]).run();
}

}  // namespace dv::list_box
