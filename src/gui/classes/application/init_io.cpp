// Starting GUI mode.
#include <string_view>

#include "core/file/printer_file.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"
#include "io/base/status_bar.h"

namespace dv {
namespace {

// "-NOSPOOL" may go on, as in "-NOSPOOLING"; "-TESTIO" is the whole word.
bool begins_with(Value arguments, std::string_view option) {
  return find_option(arguments, [option](std::string_view text) { return text.starts_with(option); }).has_value();
}

bool is_word(Value arguments, std::string_view option) {
  return find_option(arguments, [option](std::string_view text) { return text == option; }).has_value();
}

void note_io_mode() {
  const char letter = vgsIoModeLetter();
  write_error(format("\nNote: i/o mode used = %c, corresponding to -io=%c compilation\n", letter, ascii_lower(letter)));
}

// Made by name, so that a program that lacks the class goes on without it.
Value made_if_linked(std::string_view class_function) {
  return is_function(class_function) ? call(Name(class_function)) : Value();
}

// The clock comes first; the message takes the rest of the bar.
void add_status_items(Value bar) {
  constexpr int kClockRoom = 80;  // pixels
  const Value clock = call("_gstatbari", kClockItem, "", "ClockItem", 0, kClockRoom, true);
  const Value message = call("_gstatbari", kMessageItem, "", "DefMsgItem", kClockRoom + 1, Value(), true);
  for (const Value item : {clock, message}) {
    put(item, "style", 1);
    send(bar, "additem", item);
  }
}

}  // namespace

// _gInitIo(aArguments): makes the application object, which brings up the toolkit, the main window and the standard
// i/o object, and their companions.
DV_PROCEDURE(_ginitio) {
  const Value arguments = frame.param(0);
  begin_io_startup();
  read_setup_options(arguments);
  const Value window = declare_constant("oapplic", call("_gappwindow"));
  vgsRuntimeStatus.oApplic = window;
  send(std_io(), "initscreen", false);  // measured again, now that the application object is known
  declare_constant("_omouse", made_if_linked("_mousenew"));
  declare_constant("_ostatusba", get(window, "statusbar"));
  const Value printer = declare_constant("_oprinter", made_if_linked("_gprinter"));
  if (is_word(arguments, "-TESTIO")) note_io_mode();
  declare_io_variables();
  declare_constant("oappwindow", window);
  declare_constant("oprinter", printer);
  call("set", Set::input, true);
  if (!begins_with(arguments, "-NOSPOOL")) vgsSetSpoolOn();
  const Value status_bar = get(window, "statusbar");
  add_status_items(status_bar);
  send(window, "display");
  send(status_bar, "show");
  send(status_bar, "startclock", 1);
  call("_setsortab");
  finish_io_startup();
  return {};
}

}  // namespace dv
