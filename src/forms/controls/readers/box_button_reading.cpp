#include "forms/controls/readers/box_button_reading.h"

#include "core/keyboard/keys.h"

namespace dv::controls {

using enum ExitState;

const KeyRule<BoxButtonReading> BoxButtonReading::kCommonKeys[] = {
    {{.codes = {key::escape}}, escape},
    {{.codes = {key::enter, key::ctrl_enter}}, enter},
    {{.codes = {key::down, key::right, key::ctrl_down, key::ctrl_right, key::tab}}, down},
    {{.codes = {key::up, key::left, key::ctrl_up, key::ctrl_left, key::shift_tab}}, up},
    {{.codes = {key::home, key::ctrl_home}}, top},
    {{.codes = {key::end, key::ctrl_end}}, bottom},
    {{.codes = {key::page_up, key::page_down}}, write},
    {{.characters = " xX"}, {}, &BoxButtonReading::toggle},
    {{.characters = "+yYtT"}, {}, &BoxButtonReading::check},
    {{.characters = "-nNfF"}, {}, &BoxButtonReading::uncheck},
};

Step BoxButtonReading::common(int key) { return dispatch(kCommonKeys, key); }

}  // namespace dv::controls
