#include "core/debugger/breakpoints.h"

#include <algorithm>
#include <span>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

bool names(std::string_view stored, std::string_view name) {
  return equal_ignoring_case(stored, name) || equal_ignoring_case(stored, name.substr(0, kSignificantName));
}

// The text is a copy, since the expression may set breakpoints.
bool holds(std::string expression) {
  const TemporaryScope temporaries;
  const QuietErrors errors;
  return Value(exp_eval(expression)).is_true() && errors.last() == Err::none;
}

bool hits(const Breakpoint& breakpoint, const proc_frame& frame) {
  if (breakpoint.line == Breakpoint::kExpression) return holds(breakpoint.text);
  if (breakpoint.line != Breakpoint::kAnyLine && breakpoint.line != frame.line) return false;
  return names(breakpoint.text, frame.procedure_name) || names(breakpoint.text, frame.module_name);
}

}  // namespace

bool Breakpoints::set(Breakpoint breakpoint, std::optional<int> slot) {
  const auto users = std::span(slots_).first(kUserSlots);
  const auto first_free = std::ranges::find(users, Breakpoint::kFree, &Breakpoint::line);
  const int chosen = slot.value_or(static_cast<int>(first_free - users.begin()) + 1);
  if (chosen < 1 || chosen > kUserSlots) return false;
  slots_[chosen - 1] = std::move(breakpoint);
  armed = true;
  return true;
}

void Breakpoints::run_to(const proc_frame& procedure) {
  slots_.back() = {Breakpoint::kAnyLine, procedure.procedure_name};
  armed = true;
}

bool Breakpoints::stop_at(const proc_frame& frame) {
  // An expression that calls a procedure would otherwise be evaluated again at that procedure's first statement.
  if (searching_) return false;
  const ScopedValue search(searching_, true);
  armed = false;
  for (Breakpoint& slot : slots_) {
    if (slot.line == Breakpoint::kFree) continue;
    armed = true;
    if (!hits(slot, frame)) continue;
    if (&slot == &slots_.back()) slot = {};
    return true;
  }
  return false;
}

}  // namespace dv
