// The breakpoint table: ten slots for the user, and one for running on to the next statement of a procedure.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace dv {

struct proc_frame;

struct Breakpoint {
  static constexpr int kAnyLine = 0;
  static constexpr int kFree = -1;
  static constexpr int kExpression = -2;

  int line = kFree;
  std::string text;  // the expression; or in lower case the name of a procedure, method or module
};

// Slots count from 1.
class Breakpoints {
 public:
  static constexpr int kUserSlots = 10;

  // Into the given slot, or else the first free one. False, and nothing changed, when there is no such slot.
  bool set(Breakpoint breakpoint, std::optional<int> slot);
  void remove(int slot) { slots_[slot - 1] = {}; }
  const Breakpoint& at(int slot) const { return slots_[slot - 1]; }

  // Stops once, at the next statement of that procedure.
  void run_to(const proc_frame& procedure);

  // Whether the statement that the frame is about to run is a stop. Evaluates the expressions.
  bool stop_at(const proc_frame& frame);

  bool armed = false;  // `__bpoint_fl` in traces; falls by itself once a search finds no slot in use

 private:
  std::array<Breakpoint, kUserSlots + 1> slots_;
  bool searching_ = false;
};

inline Breakpoints breakpoints;

}  // namespace dv
