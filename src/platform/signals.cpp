#include "platform/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <utility>

#include "platform/console.h"
#include "platform/file.h"
#include "platform/process.h"

namespace dv::platform {
namespace {

constexpr int number_of(Signal signal) { return static_cast<int>(signal); }

static_assert(number_of(Signal::hang_up) == SIGHUP && number_of(Signal::interrupt) == SIGINT &&
              number_of(Signal::quit) == SIGQUIT && number_of(Signal::illegal_instruction) == SIGILL &&
              number_of(Signal::abort) == SIGABRT && number_of(Signal::bus_error) == SIGBUS &&
              number_of(Signal::floating_point) == SIGFPE && number_of(Signal::user1) == SIGUSR1 &&
              number_of(Signal::segmentation) == SIGSEGV && number_of(Signal::user2) == SIGUSR2 &&
              number_of(Signal::terminate) == SIGTERM && number_of(Signal::terminal_stop) == SIGTSTP &&
              number_of(Signal::window_change) == SIGWINCH);

std::atomic<SignalHandler> signal_handlers[NSIG];
std::atomic<FaultHandler> fault_handlers[NSIG];
std::atomic<bool> continued;
// The ends of the pipe behind `wake_up_descriptor`; -1 until it is asked for.
std::atomic<int> wake_up_reader{-1};
std::atomic<int> wake_up_writer{-1};

// Where a copy out of a mapped file goes on after a bus error, while it runs.
thread_local sigjmp_buf* bus_error_exit = nullptr;
// What had bus errors before this layer took them over. It gets those that no handler here takes.
struct sigaction earlier_bus_action {};

void pass_on_bus_error(int number, siginfo_t* details, void* context) {
  const struct sigaction& earlier = earlier_bus_action;
  if ((earlier.sa_flags & SA_SIGINFO) != 0) return earlier.sa_sigaction(number, details, context);
  if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN) earlier.sa_handler(number);
}

// A fault handler goes on to shut the whole program down, so it needs far more than the system's minimum.
alignas(16) char fault_stack[1024 * 1024];

// The handlers' flags belong to the program's own thread, and so does the order in which signals arrive. One that
// the system gave to a thread of a library's (while the program's thread had one pending) goes back to the process,
// after the one pending, and that thread takes no more of them once the handler returns.
bool passed_on_to_program_thread(int number, void* context) {
  if (::syscall(SYS_gettid) == ::getpid()) return false;
  sigset_t& after_return = static_cast<ucontext_t*>(context)->uc_sigmask;
  for (int caught = 1; caught < SIGRTMIN; ++caught) {
    const SignalHandler handler = signal_handlers[caught];
    if (handler != nullptr && handler != ignore_signal && handler != default_signal_action) {
      ::sigaddset(&after_return, caught);
    }
  }
  ::kill(::getpid(), number);
  return true;
}

void deliver_signal(int number, siginfo_t*, void* context) {
  const int interrupted_error = errno;
  if (passed_on_to_program_thread(number, context)) return void(errno = interrupted_error);
  if (const SignalHandler handler = signal_handlers[number]) handler(static_cast<Signal>(number));
  // A full pipe has a wake-up waiting already.
  if (const int writer = wake_up_writer; writer >= 0) static_cast<void>(::write(writer, "", 1));
  errno = interrupted_error;
}

void deliver_fault(int number, siginfo_t* details, [[maybe_unused]] void* context) {
  if (number == SIGBUS && bus_error_exit != nullptr) siglongjmp(*bus_error_exit, 1);
  Fault fault{static_cast<Signal>(number), details->si_code, details->si_addr};
#if defined(__x86_64__)
  const greg_t* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
  fault.instruction = reinterpret_cast<const void*>(registers[REG_RIP]);
  fault.accumulator = static_cast<unsigned long>(registers[REG_RAX]);
#endif
  if (const FaultHandler handler = fault_handlers[number]) handler(fault);
  if (number == SIGBUS) pass_on_bus_error(number, details, context);
  die_of(fault.signal);
}

// The kernel refuses this while a handler runs on the stack, which is then in place anyway. Nothing else sets a
// thread's stack for handlers, so once is enough for each.
void use_fault_stack() {
  thread_local bool in_place = false;
  if (std::exchange(in_place, true)) return;
  stack_t stack{};
  stack.ss_sp = fault_stack;
  stack.ss_size = sizeof fault_stack;
  ::sigaltstack(&stack, nullptr);
}

// While one handler runs, the other signals wait. Linux delivers the signals that are pending together all at once,
// each handler on top of the one before, so that without this the last of them would run first.
sigset_t others_held_back() {
  sigset_t held;
  ::sigfillset(&held);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) ::sigdelset(&held, fault);
  return held;
}

}  // namespace

void ignore_signal(Signal) {}

void default_signal_action(Signal signal) {
  if (signal != Signal::window_change) die_of(signal);
}

SignalHandler on_signal(Signal signal, SignalHandler handler) {
  if (handler == nullptr) handler = default_signal_action;
  const SignalHandler before = signal_handlers[number_of(signal)].exchange(handler);

  struct sigaction action {};
  action.sa_sigaction = deliver_signal;
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  if (handler == ignore_signal || handler == default_signal_action) {
    action.sa_handler = handler == ignore_signal ? SIG_IGN : SIG_DFL;
    action.sa_flags = SA_RESTART;
  }
  action.sa_mask = others_held_back();
  struct sigaction inherited {};
  ::sigaction(number_of(signal), &action, &inherited);

  if (before != nullptr) return before;
  return inherited.sa_handler == SIG_IGN ? ignore_signal : default_signal_action;
}

bool is_ignored(Signal signal) {
  struct sigaction current {};
  return ::sigaction(number_of(signal), nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

SignalsStayOnThisThread::SignalsStayOnThisThread() {
  static_assert(sizeof(sigset_t) <= sizeof before_ && alignof(sigset_t) <= 8);
  const sigset_t held = others_held_back();
  ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(before_));
}

SignalsStayOnThisThread::~SignalsStayOnThisThread() {
  ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(before_), nullptr);
}

int wake_up_descriptor() {
  if (wake_up_reader < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) < 0) return -1;
    wake_up_reader = ends[0];
    wake_up_writer = ends[1];
  }
  return wake_up_reader;
}

void drain_wake_ups() {
  char bytes[64];
  if (const int reader = wake_up_reader; reader >= 0) {
    while (::read(reader, bytes, sizeof bytes) > 0) {
    }
  }
}

void die_of(Signal signal) {
  restore_terminal_modes();
  std::signal(number_of(signal), SIG_DFL);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, number_of(signal));
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise_signal(signal);
  ::_exit(kSignalExitBase + number_of(signal));
}

void raise_signal(Signal signal) { std::raise(number_of(signal)); }

void stop_process(Signal signal) {
  restore_terminal_modes();
  const int number = number_of(signal);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  struct sigaction handled {};
  ::sigaction(number, &plain, &handled);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise_signal(signal);
  // Continued. Another stop waits until the handler has been put back.
  ::sigprocmask(SIG_BLOCK, &only, nullptr);
  ::sigaction(number, &handled, nullptr);
  continued = true;
}

bool continued_since_stop() { return continued.exchange(false); }

void on_fault(Signal signal, FaultHandler handler) {
  use_fault_stack();
  fault_handlers[number_of(signal)] = handler;
  struct sigaction action {};
  action.sa_sigaction = deliver_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  ::sigaction(number_of(signal), &action, nullptr);
}

bool take_over_bus_errors() {
  struct sigaction current {};
  if (::sigaction(SIGBUS, nullptr, &current) < 0) return false;
  if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == deliver_fault) return true;
  earlier_bus_action = current;
  on_fault(Signal::bus_error, fault_handlers[SIGBUS]);
  return true;
}

// The handler runs with the signal unblocked, so the jump back needs no saved mask. The fences keep the copy between
// setting and clearing the way out.
bool copy_unless_bus_error(void* to, const void* from, std::size_t size) {
  sigjmp_buf exit;
  if (sigsetjmp(exit, 0) != 0) {
    bus_error_exit = nullptr;
    return false;
  }
  bus_error_exit = &exit;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, size);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  bus_error_exit = nullptr;
  return true;
}

bool is_readable(const void* address) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) < 0) return false;
  const File reader(ends[0]);
  const File writer(ends[1]);
  // The kernel answers EFAULT where we would fault. The raw call keeps a sanitizer from looking at the address first.
  return ::syscall(SYS_write, writer.descriptor(), address, 1) == 1;
}

int floating_point_traps() { return ::fegetexcept(); }

void mask_floating_point_traps() { ::fedisableexcept(FE_ALL_EXCEPT); }

}  // namespace dv::platform
