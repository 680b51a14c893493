// One call of SET(), and the settings whose change does more than store a value. For this folder only.
#pragma once

#include <optional>
#include <string>

#include "core/runtime.h"
#include "core/settings.h"

namespace dv {

// The new value in each form that it has. A setting whose form is absent is only asked for.
struct SetRequest {
  explicit SetRequest(Args arguments);

  Args args;
  std::optional<bool> state;     // a logical, "ON" or "OFF"
  std::optional<double> number;  // a number; a logical counts as 1 or -1
  std::optional<int32_t> integer;
  std::optional<std::string> text;
  bool additive;
};

// Stores the new value if there is one, and answers the old.
template <class T>
T exchange_if_given(T& place, const std::optional<T>& value) {
  return value ? std::exchange(place, *value) : place;
}

// Answers the value that the setting had.
using SetWorker = Value (*)(const SetRequest& request);

struct WorkerEntry {
  Set setting;
  SetWorker worker;
};

std::span<const WorkerEntry> text_workers();
std::span<const WorkerEntry> output_workers();
std::span<const WorkerEntry> io_workers();
std::span<const WorkerEntry> runtime_workers();

}  // namespace dv
