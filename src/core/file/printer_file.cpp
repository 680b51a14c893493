#include "core/file/printer_file.h"

#include <string>

#include "core/file/names.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/diagnosis.h"
#include "core/startup/program.h"
#include "core/text/text.h"
#include "platform/filesystem.h"
#include "platform/print_queue.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::Stream;
using platform::StreamMode;

constexpr size_t kSpoolStemLength = 8;

bool ctMayHaveDefault = false;  // spooling is on
std::string default_prt_file;   // empty: none

// ---- The diagnosis file ----

void log_line(int line, const std::string& text) {
  (void)diagnosis.file.write(format("%s inprtto/%d %s %s\n", vgs_timestr(), line, text.c_str(), vgsCallstack()));
  (void)diagnosis.file.flush();
}

#define DV_DIAGNOSE(...) (diagnosis.file.is_open() ? log_line(__LINE__, format(__VA_ARGS__)) : void())

unsigned stream_tag() { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(PRT_FIL.c_stream())); }

const char* or_none(const std::string& name) { return name.empty() ? "NONE" : name.c_str(); }

void diagnose_state(const std::string& expression, bool additive) {
  DV_DIAGNOSE(
      "vgs_printer_to() PRT_FIL=0x%X exp=%s add=%d ctMayHaveDefault=%d default_prt_file=%s vgs_flagto.printfile=%s",
      stream_tag(), expression.c_str(), additive, ctMayHaveDefault, or_none(default_prt_file),
      or_none(vgs_flagto.printfile));
}

// ---- Opening and closing ----

bool is_pipe(std::string_view name) { return name.starts_with('|'); }

// The name under which a file or device is opened and remembered. It is translated before it is made absolute, so that
// the case switches leave the current directory alone.
std::string resolved(std::string_view name) {
  return platform::is_device_name(name) ? std::string(name) : vgs_abspath(vgs_pathname("", name));
}

platform::Result<Stream> open_destination(const std::string& name, StreamMode mode) {
  if (is_pipe(name)) return Stream::pipe_to(platform::shell_command(name.substr(1)));
  return platform::is_device_name(name) ? platform::open_device(name) : Stream::open(name, mode);
}

bool try_to_open(const std::string& name, StreamMode mode) {
  auto stream = open_destination(name, mode);
  if (!stream) {
    flags.print = false;
    return false;
  }
  PRT_FIL = std::move(*stream);
  vgs_flagto.printfile = name;
  return true;
}

void open_or_report(const std::string& name, StreamMode mode) {
  if (!try_to_open(name, mode)) vgs_rte_io(Err::file_open, format("file '%s'", name.c_str()));
}

// How a user's own command ends is its business. Output that a file or printer did not take is reported.
void close_stream() {
  const std::string name = std::exchange(vgs_flagto.printfile, "");
  if (!PRT_FIL.close() && !is_pipe(name)) vgs_rte_io(Err::file_write, format("file '%s'", name.c_str()));
}

void open_named(std::string_view name, StreamMode mode) {
  if (name.starts_with(">>")) {
    mode = StreamMode::append;
    name.remove_prefix(2);
  } else if (name.starts_with('>')) {
    mode = StreamMode::replace;
    name.remove_prefix(1);
  }
  name = trimmed(name);
  open_or_report(resolved(platform::is_device_name(name) ? std::string(name) : vgs_defext(name, ".prn")), mode);
  DV_DIAGNOSE("vgs_printer_to() PRT_FIL=0x%X", stream_tag());
}

void open_spool_file() {
  const std::string stem = run_info.start_name.substr(0, kSpoolStemLength);
  const std::string directory = platform::get_env("DVOUTPUT").value_or("");
  const std::string name = vgs_abspath(
      format("%s/%s.%05d", directory.empty() ? "." : directory.c_str(), stem.c_str(), platform::process_id()));
  open_or_report(name, StreamMode::append);
  DV_DIAGNOSE("vgs_printer_to() cExt=%s PRT_FIL=0x%X exp=%s", stem.c_str(), stream_tag(), name.c_str());
}

// The first file printed to becomes the default; the printer object learns of any other choice.
void announce_choice() {
  const std::string name = vgs_flagto.printfile;
  if (platform::is_device_name(name)) return;
  if (ctMayHaveDefault && default_prt_file.empty() && !is_pipe(name)) default_prt_file = name;
  if (default_prt_file.empty() || default_prt_file == name || !is_declared("_oprinter")) return;

  DV_DIAGNOSE("vgs_printer_to()");
  const TemporaryScope scope;
  if (const Value printer = variable("_oprinter"); printer.is_object()) put(printer, "inputuser", name);
}

}  // namespace

void vgs_printer_to(std::string_view expression, bool additive) {
  const std::string wanted(trimmed(until_nul(expression)));
  diagnose_state(wanted, additive);
  const StreamMode mode = additive ? StreamMode::append : StreamMode::replace;
  // A name that has been resolved would lead elsewhere if it were extended and translated again.
  const bool known = wanted == vgs_flagto.printfile || wanted == default_prt_file;
  close_stream();

  if (is_pipe(wanted)) {
    try_to_open(wanted, StreamMode::replace);
  } else if (!wanted.empty()) {
    known ? open_or_report(wanted, mode) : open_named(wanted, mode);
  } else if (!default_prt_file.empty()) {
    try_to_open(default_prt_file, StreamMode::append);
    DV_DIAGNOSE("vgs_printer_to() PRT_FIL=0x%X", stream_tag());
  } else if (ctMayHaveDefault) {
    open_spool_file();
  }

  if (PRT_FIL.is_open()) {
    announce_choice();
  } else {
    flags.print = false;
  }
  diagnose_state(wanted, additive);
}

void vgs_printer_close() {
  diagnose_state("", true);
  close_stream();
  vgs_flagto.printfile = default_prt_file;
  if (!ctMayHaveDefault) flags.print = false;
  const auto info = platform::file_info(default_prt_file);
  if (info && info->is_regular() && info->size == 0) (void)platform::remove_file(default_prt_file);
}

void vgs_printer_setDefault(std::string_view name) {
  DV_DIAGNOSE("vgs_printer_setDefault() PRT_FIL=0x%X", stream_tag());
  if (!ctMayHaveDefault) return;
  const std::string destination = resolved(trimmed(until_nul(name)));
  vgs_printer_close();
  default_prt_file.clear();
  vgs_flagto.printfile.clear();
  open_or_report(destination, StreamMode::append);
  default_prt_file = vgs_flagto.printfile;
}

void vgsSetSpoolOn() {
  DV_DIAGNOSE("vgsSetSpoolOn() PRT_FIL=0x%X", stream_tag());
  ctMayHaveDefault = true;
  if (!PRT_FIL.is_open()) vgs_printer_to("", false);
}

}  // namespace dv
