#include "forms/controls/readers/box_button_reading.h"

#include "core/keyboard/keys.h"

namespace dv::controls {

using enum ExitState;

const KeyRule<BoxButtonReading> BoxButtonReading::kCommonKeys[] = {
    {button_keys::escape, escape},
    {{.codes = {key::enter, key::ctrl_enter}}, enter},
    {button_keys::down, down},
    {button_keys::up, up},
    {button_keys::top, top},
    {button_keys::bottom, bottom},
    {button_keys::write, write},
    {{.characters = " xX"}, {}, &BoxButtonReading::toggle},
    {{.characters = "+yYtT"}, {}, &BoxButtonReading::check},
    {{.characters = "-nNfF"}, {}, &BoxButtonReading::uncheck},
};

Step BoxButtonReading::common(int key) { return dispatch(kCommonKeys, key); }

}  // namespace dv::controls
