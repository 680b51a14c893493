// The debugger's window in terminal mode: a command line in a strip of the screen.
#include <algorithm>
#include <optional>

#include "core/debugger/kernel.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "terminal/debugger/help_text.h"
#include "terminal/debugger/stop.h"

namespace dv {
namespace {

constexpr int kLeastRows = 2;
constexpr size_t kSizeDigits = 2;
constexpr int kPauseMargin = 15;

// Kept from stop to stop.
struct Placement {
  bool at_top = false;
  int rows = 10;
};
Placement placement;
std::string last_command;
std::string trace_file_name;

int last_row() { return call("terminalro").integer(); }

StripPlace strip_place() {
  const int rows = std::max(std::min(placement.rows, last_row()), kLeastRows);
  return {placement.at_top ? 0 : last_row() - rows + 1, rows};
}

void print_notice(const DebuggerStop& stop) {
  std::string notice;
  const auto add = [&](const std::string& part) { notice += notice.empty() ? part : ", " + part; };
  if (stop.enabled_console()) add("Console tempor. enabled");
  if (stop.ended_deferral()) add("DISPBEGIN() deactivated");
  // The file that was named may not have opened.
  if (!trace_file_name.empty() && is_tracing_statements()) add("Trace to '" + trace_file_name + "'");
  if (!notice.empty()) call("qout", "** " + notice + " **");
}

void print_help() {
  const int page = strip_place().rows - 1;
  const std::string margin(std::max(call("terminalco").integer() - kPauseMargin, 0), ' ');
  int number = 0;
  for (const char* line : kDebuggerHelp) {
    if (++number % page == 0) {
      call("qout", margin + "...any key...");
      call("inkey", 0);
    }
    call("qout", line);
  }
}

// "W+" or "W-", and perhaps a size. None for anything else, such as the expression "w+1".
std::optional<Placement> placement_in(std::string_view command) {
  const bool at_top = starts_with_ignoring_case(command, "W+");
  if (!at_top && !starts_with_ignoring_case(command, "W-")) return std::nullopt;
  const std::string_view size = trimmed(command.substr(2));
  const int rows = size.empty() ? placement.rows : std::min(vgs_atoin(size, kSizeDigits), last_row());
  if (size.size() > kSizeDigits || rows < kLeastRows) return std::nullopt;
  return Placement{at_top, rows};
}

// An empty line stands for the last command.
std::string read_command(const std::string& prompt) {
  const std::string line(call("__accept", prompt).text_or(""));
  if (!vgs_isblank(line)) return last_command = line;
  call("qqout", last_command);
  return last_command;
}

// The kernel's answer when the command ends the stop; else NIL.
Value answer_to(std::string_view command) {
  const std::string word = upper_case(trimmed(command));
  if (word == "S") return Resume::single_step;
  if (word == "B") return Resume::to_breakpoint;
  if (word == "Q") return false;
  if (command.starts_with('>')) return trace_file_name = trimmed(command.substr(1));
  return {};
}

void carry_out(const std::string& command, const DebuggerStop& stop) {
  const TemporaryScope temporaries;
  if (command == "?") {
    print_help();
  } else if (const auto wanted = placement_in(command)) {
    placement = *wanted;
    call("refrapplwi");
    move_strip(strip_place());
  } else if (!command.empty()) {
    call("qout", "[result:]", stop.evaluate(command));
  }
}

}  // namespace

// _TDEBUGGER(): takes commands until one says how the program goes on; core/debugger/kernel.h has the answers.
DV_PROCEDURE(_tdebugger) {
  const std::string prompt = call("procname").string() + format("/%d>>> ", call("procline").integer());
  const DebuggerStop stop(strip_place());
  print_notice(stop);
  for (;;) {
    const std::string command = read_command(prompt);
    const Value answer = answer_to(command);
    if (answer.is_nil()) {
      carry_out(command, stop);
      continue;
    }
    if (!answer.is_numeric()) last_command.clear();  // only a step is worth repeating at the next stop
    return answer;
  }
}

}  // namespace dv
