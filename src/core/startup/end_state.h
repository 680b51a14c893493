// The end of the program, as one state that only moves forward: who asked for it first, and how far it has come.
// Signal handlers move it, on whatever thread they run, by a compare-exchange of one lock-free word, so that of two
// signals that come together the first to arrive names the exit code.
//
//   running --signal--> asked --served--> ending --second TERM or QUIT--> at_once_asked --served--> at_once
//      |                                  ^
//      +--vgs_quit--> quitting --signal--> asked_while_quitting --served--+
//
// A request that waits to be served (asked, asked_while_quitting, at_once_asked) stops every record loop at its next
// record, so that it is served soon with the tables whole; once an end that a signal asked for runs, every key wait
// answers at once, so that no EXIT procedure can hold it up. Both ask `end_asks()`. A vgs_quit that finds a request
// in `asked` serves it: the end that begins is the signal's, with its exit code.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/signals.h"

namespace dv {

enum class EndPhase : uint8_t {
  running,               // nobody has asked for the end
  asked,                 // an ending signal asked for the orderly end, which begins where the request is served
  quitting,              // the orderly end of a QUIT, of a failure or of the start procedure runs
  asked_while_quitting,  // an ending signal came during it, to take it over with the signal's exit code
  ending,                // the orderly end that a signal asked for runs
  at_once_asked,         // a termination or quit signal came during that end, to end the program at once
  at_once,               // the end at once runs
};

// What the end asks of the code that runs now.
enum class EndAsks {
  nothing,
  no_keys,  // an end that a signal asked for runs: no key comes any more, as at the end of input
  stop,     // and a request waits to be served: a record loop stops between two records
};

class EndState {
 public:
  EndPhase phase() const { return phase_of(word_.load(std::memory_order_acquire)); }
  // The ending signal that asked first, or 0 while none has.
  int first_signal() const { return signal_of(word_.load(std::memory_order_acquire)); }
  // Inline, as every record loop asks it between two records.
  EndAsks asks() const {
    switch (phase()) {
      case EndPhase::asked:
      case EndPhase::asked_while_quitting:
      case EndPhase::at_once_asked: return EndAsks::stop;
      case EndPhase::ending:
      case EndPhase::at_once: return EndAsks::no_keys;
      default: return EndAsks::nothing;
    }
  }
  // Nobody has asked for the end, nor has it begun: the word as a whole, tested at once.
  bool untouched() const { return word_.load(std::memory_order_acquire) == 0; }
  // 128 + the first signal's number.
  int signal_exit_code() const;

  // Safe in a signal handler. An ending signal, or a terminal or window that went (`only_while_running`).
  void signal_arrived(platform::Signal signal, bool only_while_running = false);
  // The request that waited is served: true for the one that is to begin the orderly end of the signal.
  bool take_request();
  // vgs_quit begins. True when it serves a request that waited, and so begins the orderly end of the signal.
  bool begin_quit();
  // True for the first call: the end at once begins.
  bool begin_at_once();

  // Counts the key waits that the end answered at once: false once there were so many that the program must be
  // waiting on and on, as an EXIT procedure's loop may.
  bool may_answer_another_wait() { return ++answered_waits_ <= kMostAnsweredWaits; }

 private:
  using Word = uint16_t;
  static constexpr int kMostAnsweredWaits = 100;
  static constexpr EndPhase phase_of(Word word) { return static_cast<EndPhase>(word & 0xFF); }
  static constexpr int signal_of(Word word) { return word >> 8; }
  static constexpr Word word_of(EndPhase phase, int signal) {
    return static_cast<Word>(static_cast<int>(phase) | signal << 8);
  }
  // Moves the phase by `next`, a function of the word, and answers the phase before.
  template <class Next>
  EndPhase move(Next next);

  std::atomic<Word> word_{0};
  int answered_waits_ = 0;
  static_assert(std::atomic<Word>::is_always_lock_free);
};

inline EndState end_state;

inline EndAsks end_asks() { return end_state.asks(); }
// The question of a record loop: whether to stop before its next record. While nobody has asked for the end, one
// test of the end's word answers it.
inline bool end_waits() { return !end_state.untouched() && end_asks() == EndAsks::stop; }
// The question of a key wait: whether to answer at once, as `key_for_asked_end` does.
inline bool end_takes_keys() { return end_asks() != EndAsks::nothing; }
// From the first vgs_quit on.
inline bool quitting() { return end_state.phase() >= EndPhase::quitting; }

// A call of a built-in from native code is a point where a request that waits is served, as at a statement: a program
// that never marks its lines still ends with its signal's code, its tables closed in order. The call layer asks only
// whether the end has been touched at all, one test of the end's word; what it then asks is out of line.
inline bool end_untouched() { return end_state.untouched(); }
void serve_end_at_call();

}  // namespace dv
