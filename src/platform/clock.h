// The wall clock, for showing, and the steady clock, for measuring and waiting.
#pragma once

#include <cstdint>

namespace dv::platform {

struct LocalTime {
  int year = 0;   // all four digits
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  double seconds_since_midnight() const { return (hour * 60 + minute) * 60 + second + millisecond / 1000.0; }
};

LocalTime local_time();
LocalTime local_time(std::int64_t unix_seconds);

// Time since some fixed moment. It never jumps, whatever happens to the wall clock.
std::int64_t steady_ms();
double steady_seconds();

// Processor time that this process has used.
double cpu_seconds();

// Pauses for the whole time, signals notwithstanding. Zero or less returns at once.
void sleep_ms(std::int64_t milliseconds);

}  // namespace dv::platform
