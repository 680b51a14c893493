// Signals and processor faults.
#pragma once

#include <cstddef>

namespace dv::platform {

// The values are the system's signal numbers.
enum class Signal {
  hang_up = 1,
  interrupt = 2,
  quit = 3,
  illegal_instruction = 4,
  abort = 6,
  bus_error = 7,
  floating_point = 8,
  user1 = 10,
  segmentation = 11,
  user2 = 12,
  terminate = 15,
  terminal_stop = 20,
  window_change = 28,
};

using SignalHandler = void (*)(Signal);

// Two reactions that can be given wherever a handler is asked for.
void ignore_signal(Signal);
void default_signal_action(Signal);

// Installs a handler and answers the one before. File calls carry on after it has run; `wait_for_input` returns early.
// The handler should do no more than set a flag. Handlers run one at a time, on the process's first thread, in the
// order in which the signals arrive.
SignalHandler on_signal(Signal signal, SignalHandler handler);

// Whether the signal is ignored, as a program started by `nohup` finds its hang-up.
bool is_ignored(Signal signal);

// Keeps the signals from the threads that start in its scope, which inherit the mask: around the calls of a library
// that start threads of its own, which then leave the signals to the process's first thread from the start.
class [[nodiscard]] SignalsStayOnThisThread {
 public:
  SignalsStayOnThisThread();
  ~SignalsStayOnThisThread();
  SignalsStayOnThisThread(const SignalsStayOnThisThread&) = delete;
  SignalsStayOnThisThread& operator=(const SignalsStayOnThisThread&) = delete;

 private:
  alignas(8) unsigned char before_[128];  // the mask before
};

// A descriptor that becomes readable whenever a handled signal arrives, for a loop that waits in a call of its own
// rather than in `wait_for_input`. `drain_wake_ups` reads what has come, so that the next wait blocks again.
int wake_up_descriptor();
void drain_wake_ups();

// Dies of the signal as if it had no handler, so that the parent sees the true cause. Safe in a signal handler.
[[noreturn]] void die_of(Signal signal);
void raise_signal(Signal signal);

// Gives the terminal back and stops the process, as the stop signal would without a handler. Once the process is
// continued it returns, and `continued_since_stop` answers true once. Safe in a signal handler.
void stop_process(Signal signal);
bool continued_since_stop();

struct Fault {
  Signal signal = Signal::segmentation;
  int code = 0;                       // the system's detail code
  const void* address = nullptr;      // what was accessed
  const void* instruction = nullptr;  // where
  unsigned long accumulator = 0;
};

using FaultHandler = void (*)(const Fault&);

// Installs the handler of a processor fault. It runs on a roomy stack of its own, so it survives a stack overflow, and
// a fault inside it enters the then current handler again. If it returns, the process dies of the signal.
void on_fault(Signal signal, FaultHandler handler);

// Bus errors come to this layer from now on. One that no handler of `on_fault` takes goes on to the handler that was
// there before, and ends the process. False when the system refuses.
bool take_over_bus_errors();
// Copies bytes that may lie in a mapping of a file that somebody has cut short, after `take_over_bus_errors`. False
// when the copy met a page that the file no longer has; `to` then holds nothing to rely on.
bool copy_unless_bus_error(void* to, const void* from, std::size_t size);

// Whether one byte at the address can be read. Never faults.
bool is_readable(const void* address);

// The floating-point exceptions that trap (<cfenv> bits), and switching them all off.
int floating_point_traps();
void mask_floating_point_traps();

}  // namespace dv::platform
