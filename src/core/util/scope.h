// BREAK unwinds the C++ stack, so whatever is changed around a call is put back by one of these guards.
#pragma once

#include <type_traits>
#include <utility>

namespace dv {

// Base of types that stay where they were made.
struct Pinned {
  constexpr Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

// Gives a variable a value until the end of the scope.
template <class T>
class [[nodiscard]] ScopedValue : Pinned {
 public:
  ScopedValue(T& place, std::type_identity_t<T> value)
      : place_(place), saved_(std::exchange(place, std::move(value))) {}
  ~ScopedValue() { place_ = std::move(saved_); }

 private:
  T& place_;
  T saved_;
};

// Runs an action at the end of the scope. The action must not throw: see `without_break` in core/error/sequence.h.
template <class Action>
class [[nodiscard]] ScopeExit : Pinned {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }

 private:
  Action action_;
};

}  // namespace dv
