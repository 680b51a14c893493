#include "core/startup/end_state.h"

#include "platform/process.h"

namespace dv {
namespace {

using platform::Signal;

// Until the orderly end has begun, another ending signal is the same request. A terminal that closes hangs up twice,
// through its shell and from the system, so only a termination or quit signal during the end asks to end at once.
EndPhase after_signal(EndPhase phase, Signal signal) {
  switch (phase) {
    case EndPhase::running: return EndPhase::asked;
    case EndPhase::quitting: return EndPhase::asked_while_quitting;
    case EndPhase::asked_while_quitting:
    case EndPhase::ending: return signal == Signal::hang_up ? phase : EndPhase::at_once_asked;
    default: return phase;
  }
}

}  // namespace

template <class Next>
EndPhase EndState::move(Next next) {
  Word now = word_.load(std::memory_order_acquire);
  while (!word_.compare_exchange_weak(now, next(now), std::memory_order_acq_rel)) {
  }
  return phase_of(now);
}

int EndState::signal_exit_code() const { return platform::kSignalExitBase + first_signal(); }

void EndState::signal_arrived(Signal signal, bool only_while_running) {
  move([&](Word word) {
    if (only_while_running && phase_of(word) != EndPhase::running) return word;
    const int first = signal_of(word) != 0 ? signal_of(word) : static_cast<int>(signal);
    return word_of(after_signal(phase_of(word), signal), first);
  });
}

bool EndState::take_request() {
  const auto served = [](EndPhase phase) {
    return phase == EndPhase::asked || phase == EndPhase::asked_while_quitting;
  };
  return served(
      move([&](Word word) { return served(phase_of(word)) ? word_of(EndPhase::ending, signal_of(word)) : word; }));
}

bool EndState::begin_quit() {
  return move([](Word word) {
           switch (phase_of(word)) {
             case EndPhase::running: return word_of(EndPhase::quitting, 0);
             case EndPhase::asked: return word_of(EndPhase::ending, signal_of(word));
             default: return word;
           }
         }) == EndPhase::asked;
}

bool EndState::begin_at_once() {
  return move([](Word word) { return word_of(EndPhase::at_once, signal_of(word)); }) != EndPhase::at_once;
}

}  // namespace dv
