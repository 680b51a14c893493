// What an expression that a file brought may make and do in one evaluation, whatever it calls: the bytes of the texts
// and arrays that it makes, and its steps (each call and each run of a block). Nothing is given back when what was made
// goes, so that a crafted text cannot build a little at a time what it may not build at once. Only such an expression
// has a budget: the program's own code makes and does what it likes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dv {

struct Budget {
  // A memo field or two, and what is made of them. Anything more only takes memory away.
  static constexpr size_t kBytes = size_t{8} << 20;
  // Keys and conditions take a handful. Only calls that go round through blocks take many, and each costs little.
  static constexpr size_t kSteps = 100'000;

  size_t bytes = kBytes;
  size_t steps = kSteps;
  bool spent = false;  // once a part has run out, so has the whole: the evaluation is over
};

// What is made now draws on it; null while the program's own code runs.
inline Budget* budget_in_force = nullptr;

// How often a budget has run out.
inline int overdrafts = 0;

inline bool is_spent() { return budget_in_force && budget_in_force->spent; }

// What the budget in force has left in `part`, for a built-in that must know before it makes anything; all when there
// is none.
inline size_t affordable(size_t Budget::*part) { return budget_in_force ? budget_in_force->*part : SIZE_MAX; }

// Whether the budget in force has `amount` left in `part`, which is then taken. The caller reports the first refusal
// of an evaluation, and fails silently after that.
enum class Cost { afforded, refused, refused_again };
inline Cost afford(size_t Budget::*part, size_t amount) {
  Budget* budget = budget_in_force;
  if (!budget) return Cost::afforded;
  if (budget->spent) return Cost::refused_again;
  if (amount > budget->*part) {
    budget->spent = true;
    ++overdrafts;
    return Cost::refused;
  }
  budget->*part -= amount;
  return Cost::afforded;
}

}  // namespace dv
