// Starting terminal mode.
#include <optional>

#include "core/file/printer_file.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"
#include "io/base/status_bar.h"
#include "terminal/device/display.h"

namespace dv {
namespace {

void note_io_mode() {
  const char letter = vgsIoModeLetter();
  display::suspend();
  write_error(format("\nNote: i/o mode used = %c, corresponding to -io=%c compilation\n", letter, ascii_lower(letter)));
  pause_for_reader(kShortPause);
}

std::string spool_advice(Value error) {
  const std::string lines[] = {"",
                               format("RTE i/o error %d occured at ", get(error, "gencode").integer()),
                               call("procstack", 1).string() + " in " + lower_case(current_frame->module_name) + ".prg",
                               get(error, "description").string(),
                               "",
                               "At this point, it signals that you have insufficient write permission",
                               "to the current directory, where the temporarily spool file should be",
                               "created. Either set other directory (e.g. /tmp) for the spool file via",
                               "  DVOUTPUT=/tmp ; export DVOUTPUT",
                               "or change user's access rights (read + write) for the current directory",
                               call("curdir").string(),
                               "or start the application via '" + call("execname", true).string() + " -noSpool' and",
                               "assign SET PRINTER TO <filename> before you redirect output to printer."};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The error block while the spool file is opened.
Value ERRSPOOLFI(Block& block) {
  const Value error = block.param(0), previous = block.captured(0);
  const Err number = error.is_object() ? Err{get(error, "gencode").integer_or(0)} : Err::none;
  const bool cannot_write = number == Err::file_open || number == Err::file_create;
  if (!cannot_write && error.is_object() && previous.is_block()) {
    eval(previous, error);
    return {};
  }
  display::suspend();
  write_error(cannot_write ? spool_advice(error) : "\r\nUnexpected error\r\n");
  if (cannot_write) pause_for_reader(kShortPause);
  quit_hard();
}

void open_spool_file() {
  const Value previous = call("errorblock");
  call("errorblock", make_block({.parameters = 1}, ERRSPOOLFI, previous));
  vgsSetSpoolOn();
  call("errorblock", previous);
}

// The message takes what the clock leaves.
void add_status_items(Value bar) {
  const int width = call("maxcol", true).integer() + 1;
  const Value clock = call("_tstatbari", kClockItem, "", "ClockItem", width - kClockWidth, kClockWidth, true);
  const Value message =
      call("_tstatbari", kMessageItem, "", "DefMsgItem", 0, send(clock, "col", Value(), true) - 1, true);
  put(clock, "clockinter", 1);
  for (const Value item : {clock, message}) {
    put(item, "style", 1);
    send(bar, "additem", item);
  }
}

}  // namespace

// _tInitIo(aArguments): makes the application object, the standard i/o object and their companions.
DV_PROCEDURE(_tinitio) {
  const Value arguments = frame.param(0);
  begin_io_startup();
  read_setup_options(arguments);
  const Value window = declare_constant("oapplic", call("_tappwindow"));
  vgsRuntimeStatus.oApplic = window;
  declare_constant("_omouse", call("_tmousenew"));
  const Value status_bar = declare_constant("_ostatusba", get(window, "statusbar"));
  const Value printer = declare_constant("_oprinter", call("_tprintern"));
  call("extern_t");
  if (find_option(arguments, [](std::string_view text) { return text == "-TESTIO"; })) note_io_mode();
  declare_io_variables();
  declare_constant("oappwindow", window);
  declare_constant("oprinter", printer);
  call("set", Set::input, true);
  if (!find_option(arguments, [](std::string_view text) { return text.starts_with("-NOSPOOL"); })) open_spool_file();
  send(window, "display");
  add_status_items(status_bar);
  call("_setsortab");
  finish_io_startup();
  return {};
}

}  // namespace dv
