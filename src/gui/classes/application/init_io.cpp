// Starting GUI mode.
#include <string_view>

#include "core/file/printer_file.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"

namespace dv {
namespace {

bool asked_for(Value arguments, std::string_view option) {
  for (const Value argument : arguments.elements()) {
    if (upper_case(argument.text_or("")).starts_with(option)) return true;
  }
  return false;
}

// Made by name, so that a program that lacks the class goes on without it.
Value made_if_linked(std::string_view class_function) {
  return is_function(class_function) ? call(Name(class_function)) : Value();
}

}  // namespace

// _gInitIo(aArguments): makes the application object, which brings up the toolkit and the main window, the standard
// i/o object and their companions.
DV_PROCEDURE(_ginitio) {
  const Value arguments = frame.param(0);
  begin_io_startup();
  const Value window = declare_constant("oapplic", call("_gappwindow"));
  vgsRuntimeStatus.oApplic = window;
  if (!std_io().is_object()) vgsRuntimeStatus._oStdIO = declare_constant("_ostdio", call("_gstdionew"));
  send(std_io(), "initscreen", false);  // measured again, now that the application object is known
  declare_constant("_omouse", made_if_linked("_mousenew"));
  declare_constant("_ostatusba", get(window, "statusbar"));
  const Value printer = declare_constant("_oprinter", made_if_linked("_printernew"));
  declare_io_variables();
  declare_constant("oappwindow", window);
  declare_constant("oprinter", printer);
  call("set", Set::input, true);
  if (!asked_for(arguments, "-NOSPOOL")) vgsSetSpoolOn();
  send(window, "display");
  send(get(window, "statusbar"), "show");
  call("_setsortab");
  finish_io_startup();
  return {};
}

}  // namespace dv
