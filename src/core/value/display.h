// Values as text.
#pragma once

#include <string>

#include "core/value/record.h"

namespace dv {

// What `?` shows. A text is cut to 4000 characters.
std::string vgs_var2str(DVvar* v);

// A negative width or decimal count means none.
std::string vgs_num2str(double x, int width, int decimals);

// Cuts or fills to `width`. The side is where the fill goes.
enum class Pad { left = 1, right = 2, both = 3 };
std::string vgs_padstr(std::string_view text, size_t width, char fill, Pad side);

// One line about a record, for traces.
std::string vgs_var_dump(const DVvar* v);

// Comparisons that ignore ASCII case: the difference of the first characters that differ, as capitals or small letters.
int vgs_strnicmp(std::string_view a, std::string_view b, size_t limit);
int vgs_stricmp(std::string_view a, std::string_view b);
int vgs_strnlcmp(std::string_view a, std::string_view b, size_t limit);

}  // namespace dv
