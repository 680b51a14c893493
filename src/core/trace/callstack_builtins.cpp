// What a program can ask about the procedures under way. Level 0 is the caller of the built-in.
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/trace/read_var.h"

namespace dv {
namespace {

constexpr int kDefaultLevelCount = 99;
constexpr size_t kShortModuleName = 10;
constexpr size_t kLongestReadVar = 120;

std::string name_at_level(int level) {
  const proc_frame* frame = frame_at_level(level);
  return frame ? upper_case(frame->procedure_name) : "";
}

// The arguments of the running procedure; those of a method without self.
Args running_arguments() {
  const Args all(current_frame->argc, current_frame->argv);
  return current_frame->inh_level == kNotInMethod ? all : all.from(1);
}

// (nFrom, nCount, lArrow)
std::string chosen_levels(Args args) {
  int64_t level = std::max(args.integer_or(0, 0), 0);
  if (name_at_level(0).starts_with("PROCSTACK")) ++level;
  const int count = args.integer_or(1, 0) > 0 ? args.integer(1) : kDefaultLevelCount;
  const bool outermost_first = args.logical_or(2, false);

  std::string text;
  for (const int64_t end = std::min<int64_t>(level + count, INT32_MAX); level < end; ++level) {
    const proc_frame* frame = frame_at_level(static_cast<int>(level));
    if (!frame || frame->procedure_name[0] == '\0') break;
    const std::string entry = format("%s/%d", upper_case(frame->procedure_name).c_str(), frame->line);
    text = text.empty() ? entry : outermost_first ? entry + "->" + text : text + "<-" + entry;
  }
  return text;
}

std::string stack_text(Args args) { return args.count() == 0 ? vgsProcStackText() : chosen_levels(args); }

// The kinds "F" and "T" are the STATICs and the LOCALs among the module's variables.
DVvar* find_variable(const proc_frame& frame, char kind, std::string_view name) {
  const NamedVariable* entry = kind == 'F' || kind == 'T' ? frame.statics : frame.locals;
  const std::string wanted = (kind == 'F' ? 'S' : kind == 'T' ? 'L' : kind) + lower_case(name);
  for (; entry && entry->address; ++entry) {
    if (wanted == entry->kind_and_name) return *static_cast<DVvar**>(entry->address);
  }
  return nullptr;
}

}  // namespace

// PROCNAME([nLevel]): the procedure's name in capitals; "" beyond the chain.
DV_BUILTIN(procname) { return name_at_level(args.integer_or(0, 0)); }

// PROCLINE([nLevel]): the line that the procedure is at; 0 beyond the chain.
DV_BUILTIN(procline) {
  const proc_frame* frame = frame_at_level(args.integer_or(0, 0));
  return frame ? Value(frame->line) : Value(vgs_zero);
}

// PROCFILE([nLevel], [lShort]): the procedure's module; short, its first ten characters in capitals.
DV_BUILTIN(procfile) {
  const proc_frame* frame = frame_at_level(args.integer_or(0, 0));
  const std::string name = frame ? frame->module_name : "";
  return args.truth_or(1, false) ? upper_case(name.substr(0, kShortModuleName)) : name;
}

// PCOUNT(): how many arguments the running procedure got.
DV_BUILTIN(pcount) { return running_arguments().count(); }

// PARAM(nPos): that argument of the running procedure itself, not a copy.
DV_BUILTIN(param) {
  const int position = args.integer_or(0, 0);
  return position >= 1 && current_frame->argv ? running_arguments()[position - 1] : Value();
}
DV_ALIAS(_param, param);

// PROCSTACK([nFrom], [nCount], [lArrow]): "INNER/12<-OUTER/3", or with lArrow "OUTER/3->INNER/12".
DV_BUILTIN(procstack) { return stack_text(args); }

// PROCSTACKT([nFrom], [nCount], [lArrow]): the same after the time of day.
DV_BUILTIN(procstackt) { return format("%s %s", vgs_timestr(), stack_text(args).c_str()); }

// PROCSTACK2([nFrom], [nCount], [lArrow]): as PROCSTACK(), but of 99 levels and never cut when it has no arguments.
DV_BUILTIN(procstack2) { return chosen_levels(args); }

// PCALLS(): prints one line for each caller of the running procedure, and answers how many there are.
DV_PROCEDURE(pcalls) {
  int level = 1;
  for (; !name_at_level(level).empty(); ++level) {
    const proc_frame& caller = *frame_at_level(level);
    call("qout", format("%-10.10s", caller.module_name), format("%5d:", caller.line), name_at_level(level) + "()");
  }
  return make_number(level - 1, 0);
}

// _PROCVAR(cName, [cKind], [nLevel], [xNew]): a variable that a procedure has registered by name, after any assignment.
DV_BUILTIN(_procvar) {
  const proc_frame* frame = frame_at_level(args.integer_or(2, 0));
  const std::string_view kind = args.text_or(1, "L");
  if (!frame || kind.empty() || args.text_or(0, "").empty()) return vgs_errval;
  DVvar* found = find_variable(*frame, ascii_upper(kind.front()), args.text(0));
  if (!found) return vgs_errval;
  return args.count() > 3 ? cpy_var(found, args[3]) : found;
}

// READVAR([cName]): the name of the variable that READ is editing, after setting it.
DV_BUILTIN(readvar) {
  if (args.is_text(0)) vgs_readvar_name = upper_case(until_nul(args.text(0)).substr(0, kLongestReadVar));
  return vgs_readvar_name;
}

// DVTIMESTR(): the time of day with milliseconds.
DV_BUILTIN(dvtimestr) { return vgs_timestr(); }

}  // namespace dv
