// What runs between the statements of a program: the break key, the debugger, GUI events and the timer callback.
#pragma once

#include <cstdint>

namespace dv {

enum class EventMode : int { no_timer = 1, clock_timer = 2, event_timer = 3 };

constexpr int kDefaultWait = 100;  // as a wait argument: use the configured one
constexpr uint32_t kStopAtNextStatement = 1;

inline EventMode vgsEventProcesType = EventMode::clock_timer;

struct EventTiming {
  int event_wait_ms = 0;  // 0 or less: default_wait_ms
  int default_wait_ms = 1000;
  int clock_interval_ms = 200;
  bool events_pending = false;
};
inline EventTiming event_timing;

// Installed by the i/o mode.
inline int (*_GlobProcessEventsPtr)(int milliseconds) = nullptr;
inline void (*event_timer_routine)(int interval_ms, int wait_ms) = nullptr;  // (0, 0) disarms
inline void (*ptrDV2TimerCallback)(int) = nullptr;

// The terminal's part in the hook.
struct TerminalWatch {
  int debugger_key = 0;  // INKEY codes; 0 for none
  int break_key = 0;
  int (*poll_key)() = nullptr;  // set while there is a screen; never waits; 0 for no key
  void (*on_break_key)() = nullptr;
};
inline TerminalWatch terminal_watch;

// A signal handler only raises this flag; the hook lowers it and runs `on_pending_signal`.
inline volatile int signal_pending = 0;
inline void (*on_pending_signal)() = nullptr;
void serve_pending_signal();

// The debugger.
inline uint32_t _sstep = 0;
inline bool vgs_debugon = false;
inline bool __sig_quit = false;  // the user asked for the debugger
inline void (*_vgs_debugger)() = nullptr;

void _vgs_check_event(int line, bool debug, int wait = kDefaultWait);

// Event pumps outside statements. They do nothing outside GUI mode.
void vgs_process_events();
int vgs_process_events_ms(int milliseconds);
void vgs_process_events_now();
void vgs_process_events_wait(int milliseconds);

}  // namespace dv
