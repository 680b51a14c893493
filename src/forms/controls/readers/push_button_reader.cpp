// PUSHBUTTHA(): the reader of a push button, inside READ and by itself.
#include "core/keyboard/keys.h"
#include "forms/controls/reader_frame.h"

namespace dv::controls {
namespace {

using enum ExitState;

bool is_push_button(Value object) {
  return understands(object, "classname") && send(object, "classname").text_or("") == "PUSHBUTTON";
}

class ButtonReading : public ControlReading {
 public:
  explicit ButtonReading(Value button) : ControlReading(button, kTraits) {}

 private:
  static constexpr ReaderTraits kTraits{.title = "PushButtonHandler", .accepts = is_push_button};
  static const KeyRule<ButtonReading> kKeys[];

  // A button with a focus or a state block acts through them: a press does not leave it. By itself a button starts
  // unpressed; inside READ its GET variable says.
  void start() override {
    const auto is_block = [this](Name block) { return get(object(), block).is_block(); };
    acts_by_blocks_ = in_read() && (is_block("fblock") || is_block("sblock"));
    if (!in_read()) put(object(), "buffer", false);
  }

  Step handle(int key) override;

  void notify() const {
    if (const Value block = get(object(), "notify"); block.is_block() && !block.is_empty()) eval(block, object());
  }

  // Inside READ a button that acts by its blocks stays the current object. The notify block sees how Enter left it.
  Step press_and_leave(int) {
    send(object(), "select");
    if (in_read()) set_state(acts_by_blocks_ ? stay : enter);
    notify();
    return Step::leave;
  }

  Step press_by_letter(int) {
    send(object(), "select");
    notify();
    return in_read() && !acts_by_blocks_ ? leave(enter) : Step::read_on;
  }

  Step click(int) {
    const int hit = hit_at_mouse();
    if (!in_read()) {
      if (hit < 0) send(object(), "select");
      return Step::leave;
    }
    if (hit == 0) return leave(mouse);
    if (hit > 0 || acts_by_blocks_) return Step::read_on;
    send(object(), "select");
    return leave(enter);
  }

  bool acts_by_blocks_ = false;
};

const KeyRule<ButtonReading> ButtonReading::kKeys[] = {
    {button_keys::escape, escape},
    {{.codes = {key::enter, key::ctrl_enter}}, {}, &ButtonReading::press_and_leave},
    {button_keys::down, down},
    {button_keys::up, up},
    {button_keys::top, top},
    {button_keys::bottom, bottom},
    {button_keys::write, write},
    {{.codes = {key::left_up, key::right_up, key::left_double}}, {}, &ButtonReading::click},
    {{.characters = " xXyYtT+pP"}, {}, &ButtonReading::press_by_letter},
};

Step ButtonReading::handle(int key) { return dispatch(kKeys, key); }

}  // namespace

// PUSHBUTTHA(oButton): the button's `buffer`, or NIL for an object of another class.
DV_PROCEDURE(pushbuttha) { return ButtonReading(frame.args[0]).run(); }

}  // namespace dv::controls
