#include "platform/print_queue.h"

namespace dv::platform {
namespace {

std::string_view without_colon(std::string_view name) {
  if (name.ends_with(':')) name.remove_suffix(1);
  return name;
}

bool is_numbered_port(std::string_view name, std::string_view family) {
  return name.size() == family.size() + 1 && name.starts_with(family) && name.back() >= '1' && name.back() <= '9';
}

bool is_printer_port(std::string_view name) { return name == "PRN" || name == "LPT" || is_numbered_port(name, "LPT"); }

bool is_serial_port(std::string_view name) { return is_numbered_port(name, "COM"); }

}  // namespace

Result<Stream> open_print_job(const PrintJob& job) {
  // What lp says would land in the middle of the program's screen.
  Command command{.arguments = {"lp"}, .output = Redirect::null, .errors = Redirect::null};
  auto& arguments = command.arguments;
  if (!job.printer.empty()) arguments.insert(arguments.end(), {"-d", job.printer});
  if (!job.title.empty()) arguments.insert(arguments.end(), {"-t", job.title});
  if (job.raw) arguments.insert(arguments.end(), {"-o", "raw"});
  return Stream::pipe_to(std::move(command));
}

Status print(const PrintJob& job, std::string_view data) {
  auto stream = open_print_job(job);
  if (!stream) return stream.status();
  (void)stream->write(data);  // closing reports what was lost
  return stream->close() ? Status() : Status(EIO);
}

bool is_device_name(std::string_view name) {
  name = without_colon(name);
  return is_printer_port(name) || is_serial_port(name);
}

Result<Stream> open_device(std::string_view name) {
  name = without_colon(name);
  if (is_printer_port(name)) return open_print_job({.raw = true});
  if (!is_serial_port(name)) return Status(ENODEV);
  auto port = File::open("/dev/ttyS" + std::to_string(name.back() - '1'), {.access = Access::write});
  if (!port) return port.status();
  return Stream::over(std::move(*port), StreamMode::replace);
}

}  // namespace dv::platform
