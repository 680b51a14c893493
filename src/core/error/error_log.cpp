#include "core/error/error_log.h"

#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/program.h"
#include "platform/file.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr std::string_view kStandardErrorName = "-stderr-";
constexpr unsigned kOwnerOnly = 0600;

struct TableState {
  Name test;
  const char* word;
};
constexpr TableState kTableStates[] = {{"neterr", " NETERR"}, {"isdbflock", " FLOCK"}, {"isdbrlock", " RLOCK"},
                                       {"eof", " EOF"},       {"bof", " BOF"},         {"found", " FOUND"}};

std::string environment(const char* name) { return platform::get_env(name).value_or(""); }

std::string without_extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > 0 &&
                             std::string_view(".:/\\").find(path[dot - 1]) == std::string_view::npos &&
                             path.find_first_of("/\\", dot) == std::string::npos;
  return has_extension ? path.substr(0, dot) : path;
}

std::string log_name() {
  const std::string name = environment("DVERRORLOG");
  if (name == "1") return without_extension(run_info.program_path) + ".err";
  return name == "2" ? std::string(kStandardErrorName) : name;
}

std::string text_of(Name function) { return std::string(call(function).text_or("")); }
int number_of(Name function) { return call(function).integer_or(0); }

std::string index_state() {
  if (number_of("indexcount") <= 0) return "";
  std::string names;
  for (const Value name : call("indexnames").elements())
    names.append(names.empty() ? "" : ", ").append(name.text_or(""));

  std::string state = ";- index(es) : " + names;
  if (const int check = number_of("indexcheck")) state += format(";  - check(!): %d see IndexCheck()", check);
  const int order = number_of("indexord");
  state += format(";  - current : order=%d", order);
  return order > 0 ? state + " key=[" + text_of("indexkey") + "]" : state;
}

std::string table_state() {
  if (!call("used").is_true()) return "none";
  std::string state(call("dbf", vgs_nil, true).text_or(""));
  state += call("isdbexcl").is_true() ? " EXCL" : " SHARED";
  state +=
      format(";- alias = '%s' record = %d (of %d)", text_of("alias").c_str(), number_of("recno"), number_of("lastrec"));
  for (const TableState& flag : kTableStates) state += call(flag.test).is_true() ? flag.word : "";
  return state + index_state();
}

std::string io_state() {
  const std::string modes = format("%c, compiled mode = %s", vgsIoModeLetter(), text_of("appcompile").c_str());
  return terminal_mode() ? modes + ", TERM=" + environment("TERM") + ", LANG=" + environment("LANG") : modes;
}

std::string full_record(const std::string& message, const std::string& origin) {
  // Whatever is broken, asking about it must not raise another error or hide the number of this one.
  const ScopedValue quiet(vgs_rteOn, false);
  const ScopedValue last_error(vgs_lastRte, vgs_lastRte);
  const TemporaryScope temporaries;

  std::string record = ";****** " + run_info.program_path + " on ";
  record.append(call("dtoc", call("date")).text_or("")).append(" " + text_of("time"));
  record += ";" + message + ";---";
  if (!origin.empty()) record += ";Source/Callstack  = " + origin;
  record += ";Durvanta version  = " + text_of("version");
  record += ";Running i/o mode  = " + io_state();
  record += ";Current directory = " + text_of("curdir");
  record += ";Current WorkArea  = " + std::to_string(number_of("select"));
  record += ";Current Database  = " + table_state();
  return record + ";";
}

void append_record(const std::string& name, std::string_view record) {
  std::string lines;
  for (const char c : record) c == ';' ? lines += "\r\n" : lines += c;

  if (name == kStandardErrorName) {
    OpenConsole();
    return write_error(lines);
  }
  const platform::OpenMode mode{
      .access = platform::Access::write, .create = true, .append = true, .permissions = kOwnerOnly};
  if (const auto file = platform::File::open(name, mode)) (void)file->write(lines);
}

}  // namespace

void log_text(std::string_view message) {
  if (const std::string name = log_name(); !name.empty()) append_record(name, message);
}

void log_error(std::string_view message, std::string_view origin) {
  const std::string name = log_name();
  if (!name.empty()) append_record(name, full_record(std::string(message), std::string(origin)));
}

// _ERRORLOG(cMessage, cOrigin, lFull)
DV_PROCEDURE(_errorlog) {
  const Value message = frame.param(0, Type::text);
  const Value origin = frame.param(1, Type::text);
  if (frame.param(2, Type::logical).is_true()) {
    log_error(message.text_or(""), origin.text_or(""));
  } else {
    log_text(message.text_or(""));
  }
  return {};
}

}  // namespace dv
