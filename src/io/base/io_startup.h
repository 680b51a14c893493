// The steps that the i/o initialisers of all modes share.
#pragma once

#include <string_view>

namespace dv {

// Declares `_InitIoDone` as .F., and fills `_aGlobSetting`.
void begin_io_startup();
void GLOBSETTIN();

// Declares `GetList`, `_oprompt`, `_oachoice` and the reserved flag.
void declare_io_variables();

// `_InitIoDone` becomes .T.: from now on errors are shown through the i/o objects, and keys are polled.
void finish_io_startup();
bool io_startup_done();

inline constexpr std::string_view kSingleLineBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
inline constexpr std::string_view kDoubleLineBox = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
inline constexpr std::string_view kAsciiBox = "+-+|+-+|";

}  // namespace dv
