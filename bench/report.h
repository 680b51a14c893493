// Our figures beside their references.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <limits>
#include <map>
#include <span>

#include "process.h"

namespace dv::bench {

// The counters of a run that is counted rather than timed.
inline constexpr const char* kCallsCounter = "calls";
inline constexpr const char* kSyncsCounter = "syncs";

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct Comparison {
  const char* work;
  const char* ours;  // the names of two jobs
  const char* reference;
  double most_ratio = kNoLimit;
  double most_mb = kNoLimit;
  double most_growth = kNoLimit;  // of the peak memory over the reference's
  // Of the instructions that each side runs in user space, counted once: the same on any machine, however dear its
  // system calls are.
  double most_instructions = kNoLimit;
  // The instruction ratio that the loop has reached, a little above it: the guard holds a loop to it, so that a change
  // that makes the loop dearer than it stands fails, while `most_instructions` stays the target that is reported.
  double held_instructions = kNoLimit;
};

// The system calls of a run against a limit, and its syncs, of which there must be no fewer.
struct CallCount {
  const char* work;
  const char* job;  // the name of a benchmark that sets the two counters
  double most_calls;
  double least_syncs;
};

// The usages of the two sides of a comparison, a pair of runs at a time, in the order in which the pairs ran.
struct PairedRuns {
  std::vector<Usage> ours, reference;
  double our_instructions = 0, reference_instructions = 0;  // 0 while not counted
};

// Keeps the pairs of every comparison as they run, and the counts of the counted runs.
class Report : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  // Where the pairs of the comparison are kept as they run.
  PairedRuns& runs_of(const Comparison& comparison) { return pairs_[&comparison]; }
  bool ran(const Comparison& comparison) const {
    return pairs_.contains(&comparison) && !pairs_.at(&comparison).ours.empty();
  }

  // Prints the comparisons that ran, and the counts that ran. False when one misses a limit.
  bool print(std::span<const Comparison> comparisons, std::span<const CallCount> counts) const;

 private:
  struct Calls {
    double calls, syncs;
  };

  std::map<const Comparison*, PairedRuns> pairs_;
  std::map<std::string, std::vector<Calls>> calls_;
};

// The instructions of the two sides of a comparison, counted on two tables of different sizes.
struct GuardedCounts {
  const Comparison* comparison;
  std::array<double, 2> ours{}, reference{};
};

// What the guard found: every target met, a target missed while every loop holds what it has reached, or a loop
// dearer than what it has reached.
enum class Guarded { kMet, kTargetMissed, kHeldMissed };

// Prints each side's instructions on the two tables, and the ratio of the counts drawn out along the line through
// them to a table of `drawn_to` records, beside the target and the bound held.
Guarded print_guard(std::span<const GuardedCounts> counts, std::array<uint32_t, 2> records, uint32_t drawn_to);

}  // namespace dv::bench
