#include "core/error/report.h"

#include "core/error/error_log.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kNoSubcode = -9999;  // only the subsystem is shown
constexpr int kStackLineWidth = 34;

struct Caller {
  std::string source;
  std::string procedure;
  int line = 0;
};

Caller caller_at(int level) {
  const proc_frame* frame = frame_at_level(level);
  return frame ? Caller{frame->module_name, upper_case(frame->procedure_name), frame->line} : Caller{};
}

std::vector<Caller> callers_from(int level) {
  std::vector<Caller> callers;
  for (Caller next = caller_at(level); !next.procedure.empty(); next = caller_at(++level)) callers.push_back(next);
  return callers;
}

const char* kind_word(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::fatal: return "Fatal";
    case ErrorKind::run_time: return "Run-time";
    case ErrorKind::io: return "I/O";
    default: return "Internal";
  }
}

std::string headline(Value error) {
  const auto kind = static_cast<ErrorKind>(get(error, "severity").integer_or(0));
  const int number = get(error, "gencode").integer_or(0);
  if (number != static_cast<int>(Err::developer_warning)) return format("%s error %3d", kind_word(kind), number);
  return kind == ErrorKind::run_time ? "Developer WARNING" : format("%s error (Developer WARNING)", kind_word(kind));
}

std::string place(Value error) {
  const Value file = get(error, "filename");
  if (file.is_text() && !file.is_empty()) return file.string();
  const Caller caller = caller_at(0);
  return format("%s(%d)", caller.procedure.c_str(), caller.line);
}

void fold_into_two_columns(std::vector<std::string>& lines) {
  const size_t half = (lines.size() + 1) / 2;
  lines.resize(2 * half, std::string(kStackLineWidth, ' '));
  for (size_t i = 0; i < half; ++i) lines[i] += "  " + lines[i + half];
  lines.resize(half);
}

// The characters of the screen, row by row.
std::vector<std::string> screen_lines() {
  const int rows = call("maxrow").integer_or(-1) + 1;
  const int columns = call("maxcol").integer_or(-1) + 1;
  // A character and an attribute for each cell.
  const std::string cells(send(std_io(), "scrunix2dos", 0, 0, rows - 1, columns - 1).text_or(""));

  std::vector<std::string> lines(rows);
  size_t at = 0;
  for (std::string& line : lines) {
    for (int column = 0; column < columns; ++column, at += 2) line += at < cells.size() ? cells[at] : '\0';
  }
  return lines;
}

void err_print() {
  if (!terminal_mode()) return;
  const std::vector<std::string> lines = screen_lines();
  std::string record = ";Current screen:;";
  for (const std::string& line : lines) record += line + ";";
  log_text(record);

  std::string ruler = "    ";
  for (int tens = 0; tens < 8; ++tens) ruler += "---------+";
  call("qout", ruler);
  for (int row = 0; const std::string& line : lines) call("qout", format("%2d:", row++), line);
  call("qout", ruler);
  call("qout");
}

}  // namespace

std::string error_message(Value error) {
  if (!error.is_object()) return "UNKNOWN ERROR";
  std::string message = headline(error) + " in " + place(error) + ";";
  message += get(error, "descriptio").text_or("");
  if (const int subcode = get(error, "subcode").integer_or(0)) {
    message.append(";").append(get(error, "subsystem").text_or(""));
    if (subcode != kNoSubcode) message += format(" (%d)", subcode);
  }
  return message;
}

std::string error_origin() { return caller_at(0).source + ".prg " + vgsProcStackText(); }

std::vector<std::string> callstack_lines(int level) {
  constexpr int kFewLines = 3, kBoxLines = 4;
  std::vector<std::string> lines;
  for (const Caller& caller : callers_from(level)) {
    const std::string source = lower_case(caller.source + ".prg");
    lines.push_back(format("%-15.15s%5d: %s()", source.c_str(), caller.line, caller.procedure.c_str()));
    lines.back().resize(kStackLineWidth, ' ');
  }
  const int fitting = std::max(kFewLines, call("maxcol", true).integer_or(0) - kBoxLines);
  if (std::ssize(lines) > fitting) fold_into_two_columns(lines);
  return lines;
}

void print_error_report(const std::string& message, int level) {
  const ScopedValue console(flags.console, false);
  const ScopedValue printer(flags.print, true);
  call("qout");
  call("qout", "---Error Callstack and Print screen---");
  for (size_t from = 0, to; from <= message.size(); from = to + 1) {
    to = std::min(message.find(';', from), message.size());
    call("qout", message.substr(from, to - from));
  }
  call("qout");
  for (const Caller& caller : callers_from(level + 1)) {
    call("qout", format("%-10.10s%5d:%-12.12s", caller.source.c_str(), caller.line, (caller.procedure + "()").c_str()));
  }
  call("qout");
  err_print();
}

// ERR_PRINT(): in terminal mode, prints the screen and adds it to the error log.
DV_PROCEDURE(err_print) {
  err_print();
  return {};
}

}  // namespace dv
