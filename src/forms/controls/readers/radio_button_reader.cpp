// RADBUTTHANDLER(): the reader of a single radio button, or of any box button.
#include "core/global_setting_ids.h"
#include "core/keyboard/keys.h"
#include "forms/controls/reader_frame.h"

namespace dv::controls {
namespace {

using enum ExitState;

bool is_box_button(Value object) { return is_of_class(object, "_BoxButt"); }

bool is_listed_click(int key) { return key >= key::left_up && setting_lists(gset::radio_button_mouse_keys, key); }

class RadioButtonReading : public ControlReading {
 public:
  explicit RadioButtonReading(Value button) : ControlReading(button, kTraits) {}

 private:
  static constexpr ReaderTraits kTraits{.title = "RadButtHandler", .accepts = is_box_button};
  static const KeyRule<RadioButtonReading> kKeys[];

  Step handle(int key) override;

  // Inside READ a click outside the button leaves it; by itself a click just ends the reader.
  Step click(int) {
    if (!in_read()) return Step::leave;
    return hit_at_mouse() == 0 ? leave(mouse) : Step::read_on;
  }

  Step toggle(int) { return select_and_leave(Value()); }
  Step check(int) { return select_and_leave(true); }
  Step uncheck(int) { return select_and_leave(false); }

  Step select_and_leave(Value state) {
    state.is_nil() ? send(object(), "select") : send(object(), "select", state);
    return Step::leave;
  }
};

const KeyRule<RadioButtonReading> RadioButtonReading::kKeys[] = {
    {button_keys::escape, escape},
    {{.codes = {key::enter, key::ctrl_enter}}, enter},
    {button_keys::down, down},
    {button_keys::up, up},
    {button_keys::top, top},
    {button_keys::bottom, bottom},
    {button_keys::write, write},
    {{.test = is_listed_click}, {}, &RadioButtonReading::click},
    {{.characters = " xX"}, {}, &RadioButtonReading::toggle},
    {{.characters = "+yYtT"}, {}, &RadioButtonReading::check},
    {{.characters = "-nNfF"}, {}, &RadioButtonReading::uncheck},
};

Step RadioButtonReading::handle(int key) { return dispatch(kKeys, key); }

}  // namespace

// RADBUTTHANDLER(oButton): the button's `buffer`, or NIL for an object of another class.
DV_PROCEDURE(radbutthandler) { return RadioButtonReading(frame.args[0]).run(); }

}  // namespace dv::controls
