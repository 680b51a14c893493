#include "db/drivers/driver_error.h"

#include <cstdlib>

#include "core/debugger/state.h"
#include "core/runtime.h"

namespace dv {
namespace {

constexpr int kLastKnownError = 998;

struct CommandMessage {
  Err number;
  const char* text;  // follows the command's name
  bool names = false;
  const char* after_name = "";
};

// In the order of CommandError.
constexpr CommandMessage kCommandMessages[] = {
    {Err::developer_warning, "empty field list;nothing to do"},
    {Err::argument_type, "file name expected"},
    {Err::no_database, "cannot open target database", true, " exclusively"},
    {Err::argument_type, "block expected"},
    {Err::no_database, "area has no database in use"},
    {Err::not_locked, "someone else has locked the target database;cannot append"},
    {Err::not_locked, "illegal field name", true},
    {Err::no_database, "cannot open source database", true},
};

std::string description_of(const std::string& operation, int number, const std::string& text) {
  if (Err{number} == Err::developer_warning) return text;
  if (number > kLastKnownError) return format("DBFIDX:%s;%s;%d (unknown)", operation.c_str(), text.c_str(), number);
  return format("DBFIDX:%s;%s;RTE %d (%s)", operation.c_str(), text.c_str(), number, vgs_rtemsg(Err{number}).text);
}

std::string place_in_program(SourceLine where) {
  std::string place = format("%s.PRG, module %s line %d", call("procfile").string().c_str(),
                             call("procname").string().c_str(), call("procline").integer());
  if (kTraceFirstMask.on()) place += format(";dbfidx driver (%s, line %d)", where.file_name(), where.line);
  return place;
}

}  // namespace

void diRuntimeError(Value driver, std::string_view operation, Err number, ErrorKind kind, std::string_view text,
                    SourceLine where) {
  if (_gDebugCmd != 0) return;
  const std::string label(operation), detail(text);
  DV_TRACE(kTraceAnyMask, "\n***RTE %d in %s %s/%d (%s)\n", static_cast<int>(number), label.c_str(), where.file_name(),
           where.line, detail.c_str());
  const int code = std::abs(static_cast<int>(number));
  const Value table = snapshot(driver);
  const Value error = get(table, "errinfo");
  put(error, "args", {});
  put(error, "candefault", false);
  put(error, "canretry", false);
  put(error, "cansubstit", false);
  put(error, "cargo", {});
  put(error, "filename", place_in_program(where));
  put(error, "operation", label);
  put(error, "oscode", 0);
  put(error, "tries", 0);
  put(error, "description", description_of(label, code, detail));
  put(error, "gencode", code);
  put(error, "severity", kind);
  send(table, "error");
}

bool command_failed(CommandError error, std::string_view command, std::string_view name) {
  const auto index = static_cast<size_t>(error) - static_cast<size_t>(CommandError::empty_field_list);
  if (index >= std::size(kCommandMessages)) {
    vgs_rte(Err::argument_value, format("%s:;unknown error %d", std::string(command).c_str(), static_cast<int>(error)));
    return false;
  }
  const CommandMessage& message = kCommandMessages[index];
  std::string text = std::string(command) + ":;" + message.text;
  if (message.names) text += " '" + std::string(name) + "'" + message.after_name;
  vgs_rte(message.number, text);
  return false;
}

// VGSPRGERR(nCode, cCommand, [cName]): raises the error of a database command that failed.
DV_BUILTIN(vgsprgerr) {
  command_failed(CommandError{args.integer_or(0, 0)}, args.text_or(1, ""), args.text_or(2, ""));
  return true;
}

}  // namespace dv
