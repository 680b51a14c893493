// The tuning values in the PUBLIC array `_aGlobSetting`, which the i/o start-up fills and a program may change.
// A reader answers its default when there is no such array, no such element or an element of another type.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/author/value.h"
#include "core/global_setting_ids.h"

namespace dv {

// All but the last make no temporary.
bool vgsGlobSettingL(int number, bool fallback);
int vgsGlobSettingI(int number, int fallback);
double vgsGlobSettingN(int number, double fallback);
std::string vgsGlobSettingC(int number, std::string_view fallback);
Value vgsGlobSettingA(int number);  // an array or NIL

// DURVANTA_D(). Set by the program's start-up data.
inline std::string install_directory;

// The double-byte character set: a lead byte and a trail byte make one glyph.
using CharSet = std::array<bool, 256>;
inline CharSet lead_bytes{};
inline CharSet trail_bytes{};

// Fills both sets anew from their global settings.
void vgs_initCharClasses();
// Adds the codes of {from, to}. Anything but a range within 1 to 255 is ignored.
void vgs_markCharRange(Value range, CharSet& set);

}  // namespace dv
