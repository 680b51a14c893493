// The settings that route output to the alternate file, the extra file and the printer.
#include "builtins/settings/request.h"
#include "builtins/value/enable_printer.h"
#include "core/file/names.h"
#include "core/file/open.h"
#include "core/file/printer_file.h"
#include "core/file/transfer.h"
#include "core/global_settings.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

using platform::Stream;
using platform::StreamMode;

void raise_file_error(Err number, const std::string& name, int error) {
  vgs_rte_io(number, format("file '%s';%s", name.c_str(), platform::error_text(error).c_str()));
}

void commit(Stream& stream, const std::string& name) {
  if (const auto status = flush_by_file(stream.c_stream()); !status) {
    raise_file_error(Err::file_write, name, status.error());
  }
}

OutputFile open_pipe(const std::string& name) {
  auto pipe = Stream::pipe_to(platform::shell_command(name.substr(1)));
  if (pipe) return {std::move(*pipe), name};
  raise_file_error(Err::file_open, name, pipe.error());
  return {};
}

// `given` is "name", ">name", ">>name" or "|command". The name that is kept lacks a single ">", so that setting it
// again additively, as __POPFLAGS does, cannot empty the file.
OutputFile open_output(std::string_view given, bool additive) {
  if (given.starts_with('|')) return open_pipe(std::string(given));
  const std::string prefix = given.starts_with(">>") ? ">>" : "";
  const bool append = !prefix.empty() || (additive && !given.starts_with('>'));
  const std::string name = vgs_defext(left_trimmed(given, ">"), ".txt");
  Stream stream = fopen_fil(name, append ? StreamMode::append : StreamMode::replace);
  if (!stream.is_open()) return {};
  return {std::move(stream), prefix + name};
}

// A file that gets a copy of the console output while its switch is on. Without a file the switch is off.
struct Channel {
  OutputFile& file;
  bool& on;

  void redirect(std::string name, bool additive) const {
    vgs_alltrim(name);
    const bool was_on = std::exchange(on, false);
    OutputFile old = std::exchange(file, {});
    if (const auto closed = old.stream.close(); !closed && !old.name.starts_with('|')) {
      raise_file_error(Err::file_close, old.name, closed.error());
    }
    if (!name.empty()) file = open_output(name, additive);
    on = was_on && file.stream.is_open();
  }

  Value set_file(const SetRequest& request) const {
    const std::string old = file.name;
    if (request.text) redirect(*request.text, request.additive);
    return old;
  }

  Value set_switch(const SetRequest& request) const {
    const bool old = on;
    if (request.additive && !file.name.starts_with('|')) redirect(file.name, true);
    if (request.state == false) vgsCallEnablePrinter();
    if (!request.state || !file.stream.is_open()) return old;
    on = *request.state;
    if (!on) commit(file.stream, file.name);
    return old;
  }
};

constexpr Channel kAlternate{vgs_flagto.altfile, flags.alternate};
constexpr Channel kExtra{vgs_flagto.extrafile, flags.extra};

void print_to(std::string name, bool additive) {
  if (name.empty()) vgsCallEnablePrinter();
  vgs_printer_to(name, additive);
}

Value set_print_file(const SetRequest& request) {
  const std::string old = vgs_flagto.printfile;
  if (request.text) print_to(*request.text, request.additive);
  return old;
}

Value set_print(const SetRequest& request) {
  const bool old = flags.print;
  if (request.additive) print_to(vgs_flagto.printfile, true);
  if (request.state == false) {
    vgsCallEnablePrinter();
    flags.print = false;
    commit(PRT_FIL, vgs_flagto.printfile);
  } else if (request.state == true) {
    flags.print = PRT_FIL.is_open();
    if (!flags.print) {
      vgs_rte_io(Err::file_open,
                 "Attempted SET PRINTER GUI ON;but default spool file was disabled;in IoInit() or by cursinit;"
                 "or by DV_SET('print',.F.)");
    }
  }
  return old;
}

Value set_device(const SetRequest& request) {
  const char* old = vgs_flagto.device == kDevicePrinter ? "PRINT" : "SCREEN";
  if (request.additive) print_to(vgs_flagto.printfile, true);
  if (request.text)
    vgs_flagto.device = starts_with_ignoring_case(*request.text, "PRINT") ? kDevicePrinter : kDeviceScreen;
  return old;
}

// The printer object while it prints for the GUI; else NIL.
Value gui_printer() { return gui_mode() && is_declared("_oprinter") ? Value(variable("_oprinter")) : Value(); }

Value set_margin(const SetRequest& request) {
  const double old = exchange_if_given(settings.margin, request.number);
  if (!request.number || !gui_printer().is_object()) return old;
  if (vgsGlobSettingL(gset::margin_is_page_margin, false)) {
    send(gui_printer(), "marginleft", 0, *request.number);
  } else {
    send(gui_printer(), "guisetmargin", *request.number);
  }
  return old;
}

Value set_print_gui(const SetRequest& request) {
  const bool old = exchange_if_given(flags.print_gui, request.state);
  if (!request.state || !gui_printer().is_object()) return old;
  if (*request.state) {
    send(gui_printer(), "guistart");
  } else if (old) {
    send(gui_printer(), "guiend");
  }
  return old;
}

constexpr WorkerEntry kWorkers[] = {
    {Set::alternate, [](const SetRequest& request) { return kAlternate.set_switch(request); }},
    {Set::altfile, [](const SetRequest& request) { return kAlternate.set_file(request); }},
    {Set::extra, [](const SetRequest& request) { return kExtra.set_switch(request); }},
    {Set::extrafile, [](const SetRequest& request) { return kExtra.set_file(request); }},
    {Set::print, set_print},
    {Set::printfile, set_print_file},
    {Set::device, set_device},
    {Set::margin, set_margin},
    {Set::print_gui, set_print_gui},
};

}  // namespace

std::span<const WorkerEntry> output_workers() { return kWorkers; }

}  // namespace dv
