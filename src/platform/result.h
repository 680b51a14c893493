// How platform calls fail: they answer a Status or a Result that carries the operating system's error number (the
// values of <cerrno>). Nothing in this layer throws, prints or raises a run-time error, and EINTR is always retried.
#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

namespace dv::platform {

// The one error number of ours beside the system's: a FIFO, socket or device stands where a plain file must be.
inline constexpr int kNotRegularFile = 0x10000;

// The system's message for an error number.
std::string error_text(int error);

// Success, or an error number.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr explicit Status(int error) : error_(error) {}

  constexpr explicit operator bool() const { return error_ == 0; }
  constexpr int error() const { return error_; }

 private:
  int error_ = 0;
};

// A value, or the failed Status that says why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : status_(failure) {}

  explicit operator bool() const { return value_.has_value(); }
  Status status() const { return status_; }
  int error() const { return status_.error(); }

  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace dv::platform
