// RADBUTTHANDLER(): the reader of a single radio button, or of any box button.
#include "core/global_setting_ids.h"
#include "core/keyboard/keys.h"
#include "forms/controls/readers/box_button_reading.h"

namespace dv::controls {
namespace {

using enum ExitState;

bool is_box_button(Value object) { return is_of_class(object, "_BoxButt"); }

bool is_listed_click(int key) { return key >= key::left_up && setting_lists(gset::radio_button_mouse_keys, key); }

class RadioButtonReading : public BoxButtonReading {
 public:
  explicit RadioButtonReading(Value button) : BoxButtonReading(button, kTraits) {}

 private:
  static constexpr ReaderTraits kTraits{.title = "RadButtHandler", .accepts = is_box_button};
  static const KeyRule<RadioButtonReading> kKeys[];

  Step handle(int key) override;

  // Inside READ a click outside the button leaves it; by itself a click just ends the reader.
  Step click(int) {
    if (!in_read()) return Step::leave;
    return hit_at_mouse() == 0 ? leave(mouse) : Step::read_on;
  }
};

const KeyRule<RadioButtonReading> RadioButtonReading::kKeys[] = {
    {{.test = is_listed_click}, {}, &RadioButtonReading::click},
};

Step RadioButtonReading::handle(int key) { return dispatch_with_common(kKeys, key); }

}  // namespace

// RADBUTTHANDLER(oButton): the button's `buffer`, or NIL for an object of another class.
DV_PROCEDURE(radbutthandler) { return RadioButtonReading(frame.args[0]).run(); }

}  // namespace dv::controls
