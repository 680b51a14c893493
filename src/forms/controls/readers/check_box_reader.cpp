// CHECKBOXHANDLER(): the reader of a check box, inside READ and by itself.
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "forms/controls/readers/box_button_reading.h"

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

class CheckBoxReading : public BoxButtonReading {
 public:
  explicit CheckBoxReading(Value box) : BoxButtonReading(box, kTraits) {}

 private:
  static constexpr ReaderTraits kTraits{
      .title = "CheckBoxHandler", .accepts = is_check_box, .event_mask = kAllButtonEvents, .takes_keypress = true};
  static const KeyRule<CheckBoxReading> kKeys[];

  Step handle(int key) override;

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
    {{.test = marks_middle}, {}, &CheckBoxReading::mark_middle},
    {{.test = marks_right}, {}, &CheckBoxReading::mark_right},
    {{.test = is_click}, {}, &CheckBoxReading::click},
};

Step CheckBoxReading::handle(int key) { return dispatch_with_common(kKeys, key); }

}  // namespace

// CHECKBOXHANDLER(oCheckBox): the box's `buffer`, or NIL for an object of another class.
DV_PROCEDURE(checkboxhandler) { return CheckBoxReading(frame.args[0]).run(); }

}  // namespace dv::controls
