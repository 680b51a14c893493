// RADGROUPHANDLER(): the reader of a radio group, or of any box group. The cursor keys move between the items, which
// READ leaves only at an end; outside READ they move and never leave.
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "forms/controls/reader_frame.h"

namespace dv::controls {
namespace {

using enum ExitState;

constexpr int kAllButtonEvents = 510;  // an event mask of INKEY(): keys and mouse buttons, no movement
constexpr double kMiddleClickSeconds = 0.2;

bool is_box_group(Value object) { return is_of_class(object, "_BoxGroup"); }

bool is_listed(int key) { return setting_lists(gset::radio_group_mouse_keys, key); }
bool is_middle_click(int key) { return key == key::middle_up && is_listed(key); }
bool is_right_click(int key) { return key == key::right_up && is_listed(key); }
bool is_click(int key) { return key >= key::left_down && is_listed(key); }

class RadioGroupReading : public ControlReading {
 public:
  explicit RadioGroupReading(Value group) : ControlReading(group, kTraits) {}

 private:
  static constexpr ReaderTraits kTraits{.title = "RadGroupHandler",
                                        .accepts = is_box_group,
                                        .event_mask = kAllButtonEvents,
                                        .takes_keypress = true,
                                        .empties_typeahead = true};
  static const KeyRule<RadioGroupReading> kKeys[];

  Value group() const { return object(); }
  bool exclusive() const { return get(group(), "exclusive").is_true(); }
  Value current() const { return get(group(), "buffer"); }
  void check(Value state) const { send(group(), "select", Value(), state); }

  // A radio group starts on its choice, else on its current item, and checks it; another group checks nothing on
  // entry. With no current item the reader starts on the first one.
  void start() override {
    const bool radio = exclusive();
    const int choice = get(group(), "value").integer_or(0);
    const int start_at = radio && choice > 0 ? choice : current().integer_or(0);
    if (start_at == 0) {
      send(group(), "firstitem");
      return;
    }
    send(group(), "getitem", start_at);
    if (radio) send(group(), "select", true);
  }

  Step handle(int key) override;

  // Inside READ a step past either end leaves the group; outside READ it stays.
  Step step(Name move, ExitState past_the_end) {
    const Value before = snapshot(current());
    send(group(), move);
    return in_read() && current() == before ? leave(past_the_end) : Step::read_on;
  }
  Step step_down(int) { return step("nextitem", down); }
  Step step_up(int) { return step("previtem", up); }

  // Inside READ these keys leave; outside READ they move.
  Step leave_or_move(ExitState state, Name move) {
    if (in_read()) return leave(state);
    send(group(), move);
    return Step::read_on;
  }
  Step first_or_up(int) { return leave_or_move(up, "firstitem"); }
  Step last_or_down(int) { return leave_or_move(down, "lastitem"); }
  Step previous_or_up(int) { return leave_or_move(up, "previtem"); }
  Step next_or_down(int) { return leave_or_move(down, "nextitem"); }
  Step first_or_top(int) { return leave_or_move(top, "firstitem"); }
  Step last_or_bottom(int) { return leave_or_move(bottom, "lastitem"); }

  Step move(Name to) const {
    send(group(), to);
    return Step::read_on;
  }
  Step first(int) { return move("firstitem"); }
  Step last(int) { return move("lastitem"); }

  Step accept(int) {
    check(true);
    return leave(enter);
  }

  // A radio group takes any of the letters as its choice. Another group toggles and leaves, or checks or unchecks.
  Step toggle(int key) {
    if (exclusive()) return accept(key);
    check(Value());
    return leave(enter);
  }
  Step check_item(int key) { return exclusive() ? accept(key) : (check(true), Step::read_on); }
  Step uncheck_item(int key) { return exclusive() ? accept(key) : (check(false), Step::read_on); }

  // A right click, and in a radio group a middle click, become a left click at the same place on the next pass.
  Step right_click(int) {
    right_ = true;
    put(group(), "keypress", key::left_up);
    return Step::read_on;
  }

  Step middle_click(int) {
    if (exclusive()) {
      middle_ = true;
      put(group(), "keypress", key::left_up);
    } else {
      call("inkey", kMiddleClickSeconds);
      check(Value());
    }
    return Step::read_on;
  }

  Step click(int) {
    const int hit = hit_at_click();
    while (call("inkey").integer_or(key::none) != key::none) continue;
    if (hit == 0) return in_read() ? leave(mouse) : Step::leave;
    check(exclusive() ? Value(true) : Value());
    if (!right_ && !middle_ && vgsGlobSettingL(gset::radio_group_click_ends, false)) return leave(enter);
    right_ = middle_ = false;
    return Step::read_on;
  }

  // An item's hot key makes it current, or the next item when it is disabled.
  Step hot_key(int key) {
    if (const Value number = send(group(), "getaccel", key); number.integer_or(0) > 0) {
      const Value item = send(group(), "getitem", number);
      if (!get(item, "enabled").is_true()) send(group(), "nextitem");
    }
    return Step::read_on;
  }

  bool right_ = false, middle_ = false;  // the next left click was made by the right or the middle button
};

const KeyRule<RadioGroupReading> RadioGroupReading::kKeys[] = {
    {{.codes = {key::home}}, {}, &RadioGroupReading::first},
    {{.codes = {key::end}}, {}, &RadioGroupReading::last},
    {{.codes = {key::down}}, {}, &RadioGroupReading::step_down},
    {{.codes = {key::up}}, {}, &RadioGroupReading::step_up},
    {{.codes = {key::ctrl_up, key::ctrl_left}}, {}, &RadioGroupReading::first_or_up},
    {{.codes = {key::ctrl_down, key::ctrl_right}}, {}, &RadioGroupReading::last_or_down},
    {{.codes = {key::left}}, {}, &RadioGroupReading::previous_or_up},
    {{.codes = {key::right}}, {}, &RadioGroupReading::next_or_down},
    {{.codes = {key::ctrl_home}}, {}, &RadioGroupReading::first_or_top},
    {{.codes = {key::ctrl_end}}, {}, &RadioGroupReading::last_or_bottom},
    {{.codes = {key::page_up, key::page_down, key::ctrl_page_up, key::ctrl_page_down}}, write},
    {{.codes = {key::escape}}, escape},
    {{.codes = {key::enter}}, {}, &RadioGroupReading::accept},
    {{.codes = {key::tab}}, down},
    {{.codes = {key::shift_tab}}, up},
    {{.test = is_middle_click}, {}, &RadioGroupReading::middle_click},
    {{.test = is_right_click}, {}, &RadioGroupReading::right_click},
    {{.test = is_click}, {}, &RadioGroupReading::click},
    {{.characters = " xX"}, {}, &RadioGroupReading::toggle},
    {{.characters = "+yYtT"}, {}, &RadioGroupReading::check_item},
    {{.characters = "-nNfF"}, {}, &RadioGroupReading::uncheck_item},
    {{.test = [](int key) { return key != key::none; }}, {}, &RadioGroupReading::hot_key},
};

Step RadioGroupReading::handle(int key) { return dispatch(kKeys, key); }

}  // namespace

// RADGROUPHANDLER(oGroup): the group's `buffer`, the number of its current item; NIL for an object of another class.
DV_PROCEDURE(radgrouphandler) { return RadioGroupReading(frame.args[0]).run(); }

}  // namespace dv::controls
