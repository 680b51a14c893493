// What the printer object does with the file that the printer channel has written.
#include "core/file/names.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "io/base/io_mode.h"
#include "io/base/members.h"
#include "io/base/printer.h"
#include "io/console/positions.h"
#include "io/console/status_message.h"
#include "platform/clock.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr double kDefaultWaitSeconds = 5;
constexpr std::string_view kDefaultDevice = "PRN:";

enum class Route { named_printer = 0, device = 1 };

bool has_contents(Value name) {
  if (name.is_empty()) return false;
  const auto info = platform::file_info(vgs_findfile(name.string()));
  return info && info->size > 0;
}

// "" when there is nothing to print.
Value print_file(Method& m) {
  if (has_contents(m.self[kUserPrintFile])) return m.self[kUserPrintFile];
  if (m.self[kPrintFile].is_empty()) m.self[kPrintFile] = call("dv_set", "printfile");
  return has_contents(m.self[kPrintFile]) ? m.self[kPrintFile] : Value("");
}

Body stores_name_in(Ivar variable) {
  return answering_nil([variable](Method& m) {
    if (m.args.is_text(1)) m.self[variable] = trimmed(m.args.text(1));
  });
}

// display([nTop], [nLeft], [nBottom], [nRight], [xUnit], [nLineLength], [cUserFunction]): shows the print file.
Value display(Method& m) {
  const Value file = get(m.self, "inputfilen"), unit = m.args[5], nil;
  if (!has_contents(file)) return false;
  const int top = position_in_pixels(kVertical, m.args[1], 0, unit);
  const int left = position_in_pixels(kHorizontal, m.args[2], 0, unit);
  const int bottom = position_in_pixels(kVertical, m.args[3], call("maxrow"), unit);
  const int right = position_in_pixels(kHorizontal, m.args[4], call("maxcol"), unit);
  call("memoedit", call("memoread", file), top, left, bottom, right, false, m.args[7], m.args[6], nil, nil, nil, nil,
       nil, true, get(m.self, "font"), true);
  return true;
}

// isguitemplate(cFile): 1 or 0, by the first line that is not empty; -1 when the file does not open.
Value isguitemplate(Method& m) {
  const std::string name(m.args.text_or(1, ""));
  auto file = platform::Stream::open(vgs_findfile(name), platform::StreamMode::read);
  if (!file) {
    status_message("Cannot open file " + name);
    vgs_rte(Err::developer_warning, "Cannot open file " + name);
    return -1;
  }
  while (const auto line = file->read_line()) {
    if (!vgs_isblank(*line)) return line->starts_with("### GUI/GDI") && line->find("template") != line->npos ? 1 : 0;
  }
  return 0;
}

bool print_on_named_printer(Value printer, const std::string& file) {
  const std::string name = get(printer, "driver").string();
  status_message("Printing output file '" + file + "' via " + name);
  return call("winspool", file, name, get(printer, "numcopies"), get(printer, "marginleft"), get(printer, "margintop"))
      .is_true();
}

bool copy_to_device(Value printer, const std::string& file, const std::string& device) {
  for (int copies = std::max(1, get(printer, "numcopies").integer()); copies > 0; --copies) {
    const TemporaryScope temporaries;
    if (call("__copyfile", file, device, false).number_or(-1) == 0) continue;
    const std::string message =
        format("Error %d: '%s' reported", vgsRuntimeStatus.os_error, call("doserror2s").string().c_str());
    call("tone");
    status_message(message);
    return false;
  }
  return true;
}

bool print_by(Value printer, const std::string& file, Value destination) {
  if (destination.is_text() && !destination.is_empty()) return copy_to_device(printer, file, destination.string());
  const Route route{destination.integer_or(0)};
  if (route == Route::named_printer && !get(printer, "driver").is_empty()) return print_on_named_printer(printer, file);
  if (route != Route::named_printer && route != Route::device) return true;
  return copy_to_device(printer, file, std::string(kDefaultDevice));
}

// exec([nSeconds], [nRoute | cDevice]): prints the print file. The status message stays for that long.
Value exec(Method& m) {
  if (const Value block = get(m.self, "execblock"); block.is_block()) return eval(block, m.self);
  const Value file = get(m.self, "inputfilen");
  if (!has_contents(file)) {
    status_message("Nothing to print");
    vgs_rte(Err::developer_warning, "Nothing to print;check _oPrinter:InputFileName");
    return false;
  }
  const double end = platform::steady_seconds() + m.args.number_or(1, kDefaultWaitSeconds);
  const bool printed = print_by(m.self, file.string(), m.args[2]);
  if (const double left = end - platform::steady_seconds(); left > 0) call("sleep", left);
  status_message({});
  return printed;
}

bool send_exec(Value printer) { return send(printer, "exec").logical_or(true); }

// execformatted([cFile]): prints that file, or else the print file.
Value execformatted(Method& m) {
  const std::string name(trimmed(m.args.text_or(1, "")));
  if (name.empty() || vgs_findfile(name).empty()) return !get(m.self, "inputfilen").is_empty() && send_exec(m.self);

  const std::string own = m.self[kPrintFile].string(), users = m.self[kUserPrintFile].string();
  const ScopeExit restore([&] {
    m.self[kPrintFile] = own;
    m.self[kUserPrintFile] = users;
  });
  m.self[kPrintFile] = m.self[kUserPrintFile] = name;
  return send_exec(m.self);
}

}  // namespace

void define_print_file_members(Class& c) {
  c.variable(kPrintFile, Type::text)
      .variable(kUserPrintFile, Type::text)
      .access("inputfilen", print_file)
      .assign("inputfilen", stores_name_in(kPrintFile))
      .assign("inputuser", stores_name_in(kUserPrintFile))
      .method("display", display, 7)
      .method("show", [](Method& m) { return send(m.self, "display"); })
      .method("isguitemplate", isguitemplate, 1)
      .method("exec", exec, 2)
      .method("execformatted", execformatted, 2);
}

// PRINTGUI([lOn]): switches GUI printing; without an argument, prints the pages that it has collected.
DV_PROCEDURE(printgui) {
  if (frame.args[0].is_logical()) {
    call("set", Set::print_gui, frame.args[0]);
    return gui_mode();
  }
  const Value printer = public_object("_oprinter");
  if (!printer.is_object()) return false;
  if (gui_mode() && get(printer, "guipagenum").number_or(0) != 0) {
    const Value result = send(printer, "guiexec");
    call("set", Set::print_gui, "off");
    return result;
  }
  vgs_rte(Err::developer_warning, gui_mode()
                                      ? "PrintGui() - output possible only;after SET GUIPRINT ON;or after PrintGui(.T.)"
                                      : "PrintGui() only in GUI mode");
  return false;
}

}  // namespace dv
