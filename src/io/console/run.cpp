#include "io/console/run.h"

#include "core/file/names.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/command_interpreter.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "platform/system.h"

namespace dv {
namespace {

std::vector<std::string> program_folders() {
  std::vector<std::string> folders = platform::search_path();
  const std::string self = platform::program_path();
  if (!self.empty()) folders.emplace_back(platform::split_path(self).folder);
  folders.emplace_back(".");
  return folders;
}

std::optional<std::string> find_program(const std::string& name) {
  if (has_directory(name)) return platform::is_executable(name) ? std::optional(name) : std::nullopt;
  for (const std::string& folder : program_folders()) {
    if (std::string path = platform::join_path(folder, name); platform::is_executable(path)) return path;
  }
  return std::nullopt;
}

platform::Result<int> start(const platform::Command& command, bool wait) {
  auto process = platform::Process::start(command);
  if (!process) return process.status();
  return wait ? process->wait() : 0;
}

// Cuts a closing "&" off, and says whether there was one.
bool take_background_mark(std::string& command) {
  const size_t last = command.find_last_not_of(" \"'");
  if (last == std::string::npos || last == 0 || command[last] != '&') return false;
  command.resize(last);
  return true;
}

}  // namespace

std::optional<std::string> locate_program(std::string_view name) {
  constexpr std::string_view kExtension = ".exe";
  const std::string path = vgs_drivesubst(name);
  if (auto found = find_program(path)) return found;
  if (!lower_case(path).ends_with(kExtension)) return std::nullopt;
  return find_program(path.substr(0, path.size() - kExtension.size()));
}

platform::Result<int> vgsRunSpawn(std::string_view command_line, bool wait) {
  command_line = until_nul(command_line);
  if (starts_with_ignoring_case(command_line, kInterpreterPrefix)) {
    command_line.remove_prefix(kInterpreterPrefix.size());
    if (const auto exit_code = run_file_command(command_line)) return *exit_code;
    return start(platform::shell_command(std::string(command_line)), wait);
  }

  std::vector<std::string> words = command_words(command_line);
  const auto program = words.empty() ? std::nullopt : locate_program(words.front());
  if (!program) return platform::Status(ENOENT);
  words.front() = *program;
  return start({std::move(words)}, wait);
}

// __RUN(cCommand, [cMessage], [lWait]): RUN. A command that ends in "&" is not waited for.
DV_BUILTIN(__run) {
  if (!args.is_text(0) || args[0].is_empty()) {
    vgs_rte(Err::too_few_args, "RUN <cmd> : expression argument needed");
    return {};
  }
  if (!std_io().is_object()) return {};

  std::string command = args[0].string();
  const bool wait = !take_background_mark(command) && args.logical_or(2, true);
  if (vgsGlobSettingL(gset::run_shell_prefix, true) && needs_interpreter(command)) {
    command.insert(0, kInterpreterPrefix);
  }

  const bool echo = vgsGlobSettingL(gset::run_echo, false);
  if (echo) {
    const std::string stack = call("procstack").string();
    call("outerr",
         format("\n%s RUN command '%s' at %s \n", vgs_timestamp(Stamp::time), command.c_str(), stack.c_str()));
  }
  const Value result = send(std_io(), "run", command, args[1], wait);
  if (echo) {
    call("outerr",
         format("%s RUN command done with return code %d \n", vgs_timestamp(Stamp::time), vgsRuntimeStatus.os_error));
  }
  return result;
}

// _BRUN(cCommand, [cMessage], [lWait]): whether the command succeeded. DOSERROR() is its exit code, or why it did not
// start.
DV_BUILTIN(_brun) {
  const auto exit_code = vgsRunSpawn(std::string(args.text_or(0, "")), args.logical_or(2, true));
  const int code = vgsRuntimeStatus.os_error = exit_code.value_or(exit_code.error());
  if (args.is_text(1)) write_output("\n" + args[1].string());
  if (code != 0 && vgsGlobSettingL(gset::run_raises_error, false)) {
    vgs_rte(Err::command_not_found, format("RUN: Oper.System returned error %d  ", code));
  }
  return code == 0;
}

}  // namespace dv
