#include "core/error/raise.h"

#include <cstdio>

#include "core/area_hooks.h"
#include "core/eval/evaluation.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kDeepestNesting = 5;
constexpr int kNestedErrorsExitCode = 3;

int nesting = 0;

const char* trace_word(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::io: return "io ";
    case ErrorKind::fatal: return "fatal ";
    case ErrorKind::internal: return "intern ";
    default: return "";
  }
}

// The handlers raise errors in turn, and none of them may run again. What was raised is said once the screen is
// given back.
[[noreturn]] void give_up(const std::string& raised) {
  vgs_rteOn = false;
  nesting = 0;
  if (std_io().is_object()) without_break([] { send(std_io(), "windowend"); });
  std::fflush(nullptr);
  write_error(format("errors nested too deeply: %s was raised while %d others were being handled\n", raised.c_str(),
                     kDeepestNesting));
  platform::exit_immediately(kNestedErrorsExitCode);
}

// The traces are silent while an error is handled. Each raise saves the masks for itself. The handler is the program's
// own code, which the restrictions of an expression from a file do not bind.
void dispatch(Err number, ErrorKind kind, std::string_view text, const SourceLine* where) {
  DV_TRACE(kTraceAnyMask, "\n***RTE %s%d (%d %s)\n", trace_word(kind), static_cast<int>(number), static_cast<int>(kind),
           std::string(text).c_str());
  const ScopedValue<uint32_t> masks[] = {{DvDebugMask, 0}, {DvDebugMask2, 0}, {DvDebugMask3, 0}};
  const evaluator::OwnCode own_code;
  if (!is_function("_errcaller")) return;  // not before the start-up linker has run
  const TemporaryScope temporaries;
  if (where) {
    call("_errcaller", number, kind, text, where->line, where->file_name());
  } else {
    call("_errcaller", number, kind, text);
  }
}

DVvar* raise(Err number, ErrorKind kind, std::string_view text, const SourceLine* where = nullptr) {
  if (nesting >= kDeepestNesting) give_up(format("error %d (%s)", static_cast<int>(number), std::string(text).c_str()));
  vgs_rte_nesting(Nesting::enter);
  const ScopeExit leave([] { vgs_rte_nesting(Nesting::leave); });
  vgs_lastRte = number;
  if (vgs_rteOn) dispatch(number, kind, text, where);
  return vgs_errval;
}

}  // namespace

DVvar* vgs_rte(Err number, std::string_view text) { return raise(number, ErrorKind::run_time, text); }
DVvar* vgs_rte_io(Err number, std::string_view text) { return raise(number, ErrorKind::io, text); }

DVvar* vgs_rte_io(Err number, std::string_view text, int os_error) {
  const ScopedValue reason(vgsRuntimeStatus.os_error, os_error);
  return raise(number, ErrorKind::io, text);
}

DVvar* vgs_rte_intern(Err number, std::string_view text, SourceLine where) {
  return raise(number, ErrorKind::internal, text, &where);
}

void vgs_rte_fatal(Err number, std::string_view text) {
  if (!vgs_rteOn) vgsRuntimeStatus.exit_code = failure_exit_code();
  without_break([&] { raise(number, ErrorKind::fatal, text); });
  quit_after_failure();
}

void vgs_rte_break() {
  DV_TRACE(kTraceAnyMask, "\n***RTE: Break without a BEGIN SEQUENCE\n");
  vgs_rte(Err::unexpected_break, "Break without a BEGIN SEQUENCE");
  vgsRuntimeStatus.exit_code = failure_exit_code();
  vgs_quit();
}

void break_sequence(Value value) {
  if (open_sequences == 0) vgs_rte_break();
  throw Break{Held(value)};
}

void vgs_rte_nesting(Nesting step) {
  if (step == Nesting::enter && nesting >= kDeepestNesting) give_up("an error");
  nesting = std::max(nesting + (step == Nesting::enter ? 1 : -1), 0);
}

int error_nesting() { return nesting; }

bool vgsAreaNotUsed(WhenUnused mode, const WorkArea* area) {
  if (mode == WhenUnused::report) {
    vgs_rte(Err::no_database, format("in work area %d", area ? area_hooks->number_of(area) : 0));
  }
  return mode == WhenUnused::report || mode == WhenUnused::stay_silent;
}

// _RT_ERROR(nCode, cText): raises a run-time error.
DV_PROCEDURE(_rt_error) {
  const auto number = static_cast<Err>(frame.param(0, Type::integer).integer());
  vgs_rte(number, frame.param(1, Type::text).string());
  return {};
}

}  // namespace dv
