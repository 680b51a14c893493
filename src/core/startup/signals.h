// The break key and processor faults. The interrupt signal only raises a flag; its handler runs later, from the
// statement hook or a key wait (`serve_pending_signal`), and so may do anything.
#pragma once

#include <csignal>

#include "core/keyboard/keys.h"
#include "core/startup/end_state.h"
#include "core/trace/trace.h"
#include "core/util/format.h"
#include "platform/signals.h"

namespace dv {

inline constexpr TraceBits kTraceSignals = mask2(0x00080000);

constexpr int kInterruptSignal = static_cast<int>(platform::Signal::interrupt);
constexpr int kNoSignal = 0;  // a break that came as a key

using BreakHandler = void (*)(int signal);

inline BreakHandler ptr_signal_abort = nullptr;    // the i/o mode's reaction, in place of the quit question
inline BreakHandler user_break_handler = nullptr;  // what vgs_enable_break installs, in place of sig_int
inline bool vgs_ctrlkd = false;                    // a break has come and the program went on

// Set by the terminal. A break in terminal mode ends the program unless there is a screen to ask on.
inline bool (*has_screen)() = nullptr;

void set_signals();

// Ends the program for the break key as Yes to its question does, with the exit code of an interrupted program.
[[noreturn]] void quit_interrupted();

// Chooses what a signal runs once it is served, and answers the handler before. Null ignores the signal.
BreakHandler SIGNAL_KBD(int signal, BreakHandler handler);
std::string signal_text(int signal);  // "SIGINT[Interrupt]"

void sig_int(int signal);
void vgs_quit_signal(int signal);

inline constexpr platform::Signal kEndingSignals[] = {platform::Signal::hang_up, platform::Signal::quit,
                                                      platform::Signal::terminate};

// The hang-up, quit and termination signals end the program in order, as QUIT does, with 128 + the number of the first
// of them as the exit code. They are served where the break key is: never while the break is held off. Until the
// orderly end has begun, another of them is the same request; a termination or quit signal during that end ends the
// program at once, as `quit_at_once` does, at the next statement or key wait outside a write.
void quit_by_signal(int signal);

// The ending signal that first asked for the end of the program, or kNoSignal while none has.
int end_asked_by();
// Serves the end that ending signals have asked for: begins the orderly end, or during it ends at once after a second
// signal. Returns when none has been asked for, when it has begun already or while the break is held off.
void begin_asked_end();
// What a key wait answers once `end_takes_keys()`: the `answer` of a wait when no key comes (Esc, as when the keys
// have run out, for a wait without limit), so that the end goes on; to a program that waits on and on, as an EXIT
// procedure's loop may, the end at once.
int key_for_asked_end(int answer = key::escape);

// Asks for that end as if the signal had come: for a terminal that has gone. Safe in a signal handler; nothing once an
// end is under way or when the program ignores the signal, as a program started to outlive its terminal does.
void end_as_if_signalled(platform::Signal signal);
// The same whatever the signal's disposition: for a window system that has gone, without which the program can do
// nothing more.
void end_for_what_went(platform::Signal signal);

// They nest. A break that comes in between is delivered by the outermost vgs_enable_break.
void vgs_disable_break(SourceLine where = SourceLine::here());
void vgs_enable_break(SourceLine where = SourceLine::here());

// Holds the break key off for a scope. The break is delivered at the next statement or key wait after it, so the end
// of the scope runs no xBase code.
class [[nodiscard]] BreakHeld : Pinned {
 public:
  explicit BreakHeld(SourceLine where = SourceLine::here());
  ~BreakHeld();
};

inline int filter_nesting = 0;  // how many ExceptionFilter calls are active

// For code that probes memory: reports the fault when asked to, and answers whether the probe may just be given up.
bool ExceptionFilter(const platform::Fault& fault, SourceLine where, bool report, bool continuable = true);

// Whether the address can be read. `caller` shows in traces.
bool vgs_checkPtr(const void* address, const char* caller);

}  // namespace dv
