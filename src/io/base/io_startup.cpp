#include "io/base/io_startup.h"

#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {

namespace {

constexpr std::string_view kSetupOption = "-SETUP=";

}  // namespace

std::string upper_case_option(Value argument) { return upper_case(argument.text_or("")); }

void read_setup_options(Value arguments) {
  Var setup_file = declare_public("gcsetupfil");
  const auto option = find_option(arguments, [](std::string_view text) { return text.starts_with(kSetupOption); });
  if (option && right_trimmed(*option).size() > kSetupOption.size()) {
    setup_file = trimmed(std::string_view(*option).substr(kSetupOption.size()));
  }
  if (find_option(arguments, [](std::string_view text) { return right_trimmed(text) == "-NOSETUP"; })) {
    setup_file = Value();
  }
}

void begin_io_startup() {
  declare_public("_InitIoDone") = false;
  GLOBSETTIN();
}

void declare_io_variables() {
  declare_public("durvanta");
  declare_public("GetList") = make_array();
  declare_public("_oprompt") = vgs_nil;
  declare_public("_oachoice") = vgs_nil;
}

void finish_io_startup() { variable("_InitIoDone") = true; }

// CLEAR MEMORY takes the variable away, but does not undo the start-up.
bool io_startup_done() {
  return is_declared("_InitIoDone") ? variable("_InitIoDone").is_true() : application().is_object();
}

}  // namespace dv
