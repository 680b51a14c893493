// The steps that the i/o initialisers of all modes share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/author/value.h"

namespace dv {

// The first of the program's arguments (an array of texts) whose upper-case form passes the test.
template <class Test>
std::optional<std::string> find_option(Value arguments, Test matches);

// -SETUP=file names the setup file in `gcsetupfil`, and -NOSETUP takes it away.
void read_setup_options(Value arguments);

// Declares `_InitIoDone` as .F., and fills `_aGlobSetting`.
void begin_io_startup();
void GLOBSETTIN();

// Declares `GetList`, `_oprompt`, `_oachoice` and the reserved flag.
void declare_io_variables();

// `_InitIoDone` becomes .T.: from now on errors are shown through the i/o objects, and keys are polled.
void finish_io_startup();
bool io_startup_done();

std::string upper_case_option(Value argument);

template <class Test>
std::optional<std::string> find_option(Value arguments, Test matches) {
  for (const Value argument : arguments.elements()) {
    if (matches(upper_case_option(argument))) return argument.string();
  }
  return std::nullopt;
}

inline constexpr std::string_view kSingleLineBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
inline constexpr std::string_view kDoubleLineBox = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
inline constexpr std::string_view kAsciiBox = "+-+|+-+|";

}  // namespace dv
