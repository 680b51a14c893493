#include "builtins/settings/switch_workers.h"

#include <algorithm>
#include <vector>

#include "builtins/settings/code_page_file.h"
#include "builtins/settings/hooks.h"
#include "core/file/open.h"
#include "core/file/printer_file.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kLongestEscapeDelayMs = 100;
constexpr size_t kLongestPrinterControl = 50;

// A switch that names a file to load.
struct FileSwitch {
  const char* type_error;
  const char* not_found;  // takes the name
  bool (*load)(const std::string& name, const FoundFile& found);
  std::string path = {};

  Value run(Args args) {
    if (args.has(0) && !args.is_text(0)) return vgs_rte(Err::argument_type, type_error);
    const std::string old = path;
    const std::string name(args.text_or(0, ""));
    if (name.empty()) return old;
    const FoundFile found = open_fil_search(name, {}, {.terminal_file = true});
    if (!found) vgs_rte(Err::developer_warning, format(not_found, name.c_str()));
    if (found && load(name, found)) path = found.path;
    return old;
  }
};

bool load_gui_keys(const std::string&, const FoundFile& found) {
  if (setting_hooks.load_gui_keys) setting_hooks.load_gui_keys(found.path);
  return true;
}

bool load_code_pages(const std::string& name, const FoundFile& found) { return vgsLoadAnsi2OemFile(name, found.file); }

}  // namespace

Value send_setio(IoRequest request, Args args) {
  if (!std_io().is_object()) return {};
  std::vector<DVvar*> arguments{Value(request).record()};
  arguments.insert(arguments.end(), args.begin(), args.end());
  return send_with(std_io(), "setio", Args(static_cast<int>(arguments.size()), arguments.data()));
}

Value switch_escape_delay(Args args) {
  if (args.count() > 1) return vgs_rte(Err::argument_count, "expected only 2 arguments for escdelay");
  if (args.count() == 1 && !args.is_numeric(0)) return expected_second("numeric");
  const int old = switches[Switch::escdelay];
  if (const int delay = args.integer_or(0, 0); delay >= 1 && delay <= kLongestEscapeDelayMs) {
    switches[Switch::escdelay] = delay;
    send_setio(IoRequest::escape_delay, Passed(delay));
  }
  return old;
}

Value switch_environment(Args args) {
  if (!args.is_text(0)) return expected_second("character");
  const std::string name(until_nul(args.text(0)));
  const bool restart = args.truth_or(2, false) && std_io().is_object();
  const Value answer = args.is_text(1) ? snapshot(args[1]) : call("getenv", name);

  if (restart && (name == "TERM" || name == "DVTERM") &&
      !send_setio(IoRequest::restart_terminal, Passed(args[1])).truth_or(true)) {
    return vgs_rte(Err::illegal_value, "Cannot initialize terminal (ignored)");
  }
  if (args.is_text(1)) {
    const std::string value(until_nul(answer.text()));
    platform::set_env(name, value);
    if (platform::get_env(name) != value)
      return vgs_rte(Err::no_memory, "Unable to extend environment for new variable");
  }
  if (restart) {
    send(std_io(), "resized");
    send(std_io(), "InitScreen", true);
  }
  return answer;
}

Value switch_print_file(Args args) {
  if (const std::string name(args.text_or(0, "")); !name.empty()) {
    vgs_printer_setDefault(name);
  } else if (!args.logical_or(0, true)) {
    vgs_printer_close();
    vgs_flagto.printfile.clear();
  }
  return vgs_flagto.printfile;
}

Value switch_printer_controls(Args args) {
  const Value old = make_array();
  for (std::string& control : settings.printer_controls) {
    old.append(control);
    const int position = old.size();
    if (position <= args[0].size()) control = args[0][position].text_or(control).substr(0, kLongestPrinterControl);
  }
  return old;
}

Value switch_gui_keys(Args args) {
  static FileSwitch keys{"expected character for DV_Set('GuiKey',file)",
                         "DV_Set('GuiKey','%s');file not available, ignoring", load_gui_keys};
  return keys.run(args);
}

Value switch_code_pages(Args args) {
  static FileSwitch tables{"expected character for DV_Set('ansi2oem',file)",
                           "DV_Set('ansi2oem',%s) file not available, ignoring", load_code_pages};
  return tables.run(args);
}

Value switch_special_keys(Args args) {
  if (!args.has(0)) return setting_hooks.get_speckeys ? setting_hooks.get_speckeys() : "";
  if (!terminal_mode() || !args.is_text(0)) return false;
  if (setting_hooks.set_speckeys) setting_hooks.set_speckeys(args[0].string());
  return true;
}

}  // namespace dv
