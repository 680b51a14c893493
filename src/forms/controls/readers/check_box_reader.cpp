// CHECKBOXHANDLER(): the reader of a check box, inside READ and by itself.
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "forms/controls/reader_frame.h"

namespace dv::controls {
namespace {

using enum ExitState;

// Global settings, with the terminal's values.
enum Setting : int {
  kClickKeys = 139,    // {1003, 1009, 1005}: releases that count as a click on the box
  kClickEnters = 140,  // .T.: a click on the box leaves it with enter
  kMarkingKeys = 143,  // {1003, 1009, 1005}: releases that mark the next click as one of theirs
};
constexpr int kAllButtonEvents = 510;  // an event mask of INKEYTRAP(): keys and buttons, no movement

bool is_check_box(Value object) { return is_of_class(object, "_CheckBox"); }
bool marks_middle(int key) { return key == key::middle_up && setting_lists(kMarkingKeys, key); }
bool marks_right(int key) { return key == key::right_up && setting_lists(kMarkingKeys, key); }
bool is_click(int key) { return key >= key::left_up && setting_lists(kClickKeys, key); }

class CheckBoxReading : public ControlReading {
 public:
  explicit CheckBoxReading(Value box) : ControlReading(box, kTraits) {}

 private:
  static constexpr ReaderTraits kTraits{
      .title = "CheckBoxHandler", .accepts = is_check_box, .event_mask = kAllButtonEvents, .takes_keypress = true};
  static const KeyRule<CheckBoxReading> kKeys[];

  Step handle(int key) override;

  // A change of the state leaves the box with the exit state that it had: READ goes on in the same direction.
  Step toggle(int) { return send(object(), "select"), Step::leave; }
  Step check(int) { return send(object(), "select", true), Step::leave; }
  Step uncheck(int) { return send(object(), "select", false), Step::leave; }

  Step mark_middle(int) { return middle_ = true, Step::read_on; }
  Step mark_right(int) { return right_ = true, Step::read_on; }

  // A click made from a middle or a right click only clears the marks.
  Step click(int) {
    if (hit_at_click() == 0) return leave(mouse);
    if (!middle_ && !right_ && vgsGlobSettingL(kClickEnters, false)) return leave(enter);
    middle_ = right_ = false;
    return Step::read_on;
  }

  bool middle_ = false, right_ = false;
};

const KeyRule<CheckBoxReading> CheckBoxReading::kKeys[] = {
    {{.codes = {key::escape}}, escape},
    {{.codes = {key::enter, key::ctrl_enter}}, enter},
    {{.codes = {key::down, key::right, key::ctrl_down, key::ctrl_right, key::tab}}, down},
    {{.codes = {key::up, key::left, key::ctrl_up, key::ctrl_left, key::shift_tab}}, up},
    {{.codes = {key::home, key::ctrl_home}}, top},
    {{.codes = {key::end, key::ctrl_end}}, bottom},
    {{.codes = {key::page_up, key::page_down}}, write},
    {{.test = marks_middle}, {}, &CheckBoxReading::mark_middle},
    {{.test = marks_right}, {}, &CheckBoxReading::mark_right},
    {{.test = is_click}, {}, &CheckBoxReading::click},
    {{.characters = " xX"}, {}, &CheckBoxReading::toggle},
    {{.characters = "+yYtT"}, {}, &CheckBoxReading::check},
    {{.characters = "-nNfF"}, {}, &CheckBoxReading::uncheck},
};

Step CheckBoxReading::handle(int key) { return dispatch(kKeys, key); }

}  // namespace

// CHECKBOXHANDLER(oCheckBox): the box's `buffer`, or NIL for an object of another class.
DV_PROCEDURE(checkboxhandler) { return CheckBoxReading(frame.args[0]).run(); }

}  // namespace dv::controls
