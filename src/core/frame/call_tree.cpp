#include "core/frame/call_tree.h"

#include "core/runtime.h"
#include "core/text/text.h"
#include "core/value/display.h"

namespace dv {
namespace {

constexpr size_t kLongestArgument = 20;

// "module.prg/12". The runtime's own code has no line numbers and no such source.
std::string position_of(const proc_frame& frame) {
  return format("%s%s/%d", frame.module_name, frame.line == kNoLine ? "" : ".prg", frame.line);
}

std::string shown(Value argument) {
  const std::string type(1, letter(argument.type()));
  if (argument.is_text()) return type + "='" + std::string(argument.text().substr(0, kLongestArgument)) + "'";
  if (argument.is_array()) return type + format("[%d]", argument.size());
  if (!argument.is_numeric_or_logical() && !argument.is_date()) return type;
  return type + "=" + std::string(left_trimmed(vgs_var2str(argument)));
}

std::string arguments_of(const proc_frame& frame) {
  std::string text;
  for (int i = 0; i < frame.argc; ++i) text += (i == 0 ? ":" : ",") + shown(frame.argv[i]);
  return text;
}

}  // namespace

void trace_entry(const proc_frame& frame) {
  const std::string indent(frame.depth, '+');
  if (kTraceArguments.on()) {
    trace("%s %s(%d%s) %s %s\n", indent.c_str(), frame.procedure_name, frame.argc, arguments_of(frame).c_str(),
          position_of(frame).c_str(), vgsCallstack());
  } else if (kTraceCalls.on()) {
    trace("%s %s(%d) %s %s\n", indent.c_str(), frame.procedure_name, frame.argc, position_of(frame).c_str(),
          vgs_timestr());
  }
}

void trace_exit(const proc_frame& frame) {
  if ((kTraceCalls | kTraceArguments).on()) {
    trace("%s %s()  %s %s\n", std::string(frame.depth, '-').c_str(), frame.procedure_name, position_of(frame).c_str(),
          vgs_timestr());
  } else {
    trace("%s %s()  %s\n", vgs_timestr(), frame.procedure_name, position_of(frame).c_str());
  }
}

}  // namespace dv
