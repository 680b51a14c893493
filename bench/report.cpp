#include "report.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace dv::bench {
namespace {

double median(std::vector<double> figures) {
  std::ranges::sort(figures);
  return (figures[figures.size() / 2] + figures[(figures.size() - 1) / 2]) / 2;
}

std::vector<double> figures(const std::vector<Usage>& usages, double Usage::*figure) {
  std::vector<double> all;
  for (const Usage& usage : usages) all.push_back(usage.*figure);
  return all;
}

// The median times and the highest peak.
Usage typical(const std::vector<Usage>& usages) {
  return {median(figures(usages, &Usage::seconds)), median(figures(usages, &Usage::cpu_seconds)),
          std::ranges::max(usages, {}, &Usage::peak_mb).peak_mb};
}

// The runs of the two sides, taken in pairs: the two runs of a pair ran one after the other.
struct Ratios {
  double median, least, most;
};

Ratios paired_ratios(const std::vector<Usage>& ours, const std::vector<Usage>& reference, double Usage::*figure) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(ours.size(), reference.size()); ++i) {
    ratios.push_back(ours[i].*figure / reference[i].*figure);
  }
  return {median(ratios), std::ranges::min(ratios), std::ranges::max(ratios)};
}

void print_limit(double limit) { limit == kNoLimit ? std::printf(" %6s", "-") : std::printf(" %6g", limit); }

// The ratio of the instructions that the two sides ran, where they were counted, and whether it meets its limit.
bool print_instructions(const Comparison& c, const PairedRuns& runs) {
  if (runs.reference_instructions == 0) {
    std::printf(" %11s %6s", "-", "-");
    return true;
  }
  const double ratio = runs.our_instructions / runs.reference_instructions;
  std::printf(" %5.0fM %4.2f %6g", runs.our_instructions / 1e6, ratio, c.most_instructions);
  return ratio <= c.most_instructions;
}

bool print_row(const Comparison& c, const PairedRuns& runs) {
  const std::vector<Usage>&our_runs = runs.ours, &reference_runs = runs.reference;
  const Usage ours = typical(our_runs), reference = typical(reference_runs);
  const Ratios ratio = paired_ratios(our_runs, reference_runs, &Usage::seconds);
  bool met =
      ratio.median <= c.most_ratio && ours.peak_mb < c.most_mb && ours.peak_mb <= reference.peak_mb * c.most_growth;
  std::printf("%-38s %8.3f %8.3f %6.2f (%.2f-%.2f)", c.work, ours.seconds, reference.seconds, ratio.median, ratio.least,
              ratio.most);
  print_limit(c.most_ratio);
  std::printf(" %10.2f %8.1f %7.1f", paired_ratios(our_runs, reference_runs, &Usage::cpu_seconds).median, ours.peak_mb,
              reference.peak_mb);
  print_limit(c.most_mb);
  met &= print_instructions(c, runs);
  std::puts(met ? "" : "  MISSED");
  return met;
}

bool print_count(const CallCount& c, double calls, double syncs) {
  const bool met = calls <= c.most_calls && syncs >= c.least_syncs;
  std::printf("%-38s %8.0f %8.0f %8.0f %8.0f", c.work, calls, c.most_calls, syncs, c.least_syncs);
  std::puts(met ? "" : "  MISSED");
  return met;
}

// A count on a table of `drawn_to` records, on the line through the counts on the two tables.
double drawn_out(std::array<double, 2> counts, std::array<uint32_t, 2> records, uint32_t drawn_to) {
  const double per_record = (counts[1] - counts[0]) / (records[1] - records[0]);
  return counts[0] + per_record * (static_cast<double>(drawn_to) - records[0]);
}

}  // namespace

Guarded print_guard(std::span<const GuardedCounts> counts, std::array<uint32_t, 2> records, uint32_t drawn_to) {
  const auto group = [](uint32_t count, const char* what) { return std::to_string(count) + " " + what; };
  std::printf("\n%-38s %21s %21s %15s %21s\n", "instructions", group(records[0], "records").c_str(),
              group(records[1], "records").c_str(), "a record", group(drawn_to, "drawn out").c_str());
  std::printf("%-38s %10s %10s %10s %10s %7s %7s %10s %10s %6s %6s %6s\n", "work / reference", "ours", "ref", "ours",
              "ref", "ours", "ref", "ours", "ref", "ratio", "limit", "held");
  Guarded found = Guarded::kMet;
  for (const GuardedCounts& c : counts) {
    const auto per_record = [records](std::array<double, 2> counted) {
      return (counted[1] - counted[0]) / (records[1] - records[0]);
    };
    const double ours = drawn_out(c.ours, records, drawn_to), reference = drawn_out(c.reference, records, drawn_to);
    const double ratio = ours / reference, limit = c.comparison->most_instructions;
    const double held = c.comparison->held_instructions;
    std::printf("%-38s %9.1fM %9.1fM %9.1fM %9.1fM %7.0f %7.0f %9.1fM %9.1fM %6.3f %6g %6g", c.comparison->work,
                c.ours[0] / 1e6, c.reference[0] / 1e6, c.ours[1] / 1e6, c.reference[1] / 1e6, per_record(c.ours),
                per_record(c.reference), ours / 1e6, reference / 1e6, ratio, limit, held);
    if (ratio > held) {
      found = Guarded::kHeldMissed;
      std::puts("  DEARER THAN HELD");
    } else if (ratio > limit) {
      if (found == Guarded::kMet) found = Guarded::kTargetMissed;
      std::puts("  MISSED");
    } else {
      std::puts("");
    }
  }
  return found;
}

bool Report::ReportContext(const Context& context) {
  PrintBasicContext(&GetErrorStream(), context);
  return true;
}

void Report::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    if (run.counters.contains(kCallsCounter)) {
      calls_[run.run_name.function_name].push_back({run.counters.at(kCallsCounter), run.counters.at(kSyncsCounter)});
    }
  }
}

bool Report::print(std::span<const Comparison> comparisons, std::span<const CallCount> counts) const {
  std::printf("\n%-38s %8s %8s %18s %6s %10s %8s %7s %6s %11s %6s\n", "work / reference", "ours s", "ref s",
              "ratio (range)", "limit", "CPU ratio", "ours MB", "ref MB", "limit", "instr ratio", "limit");
  bool met = true;
  for (const Comparison& c : comparisons) {
    if (!ran(c)) continue;
    met &= print_row(c, pairs_.at(&c));
  }
  std::printf("\n%-38s %8s %8s %8s %8s\n", "counted work", "calls", "limit", "syncs", "least");
  for (const CallCount& c : counts) {
    if (!calls_.contains(c.job)) continue;
    const std::vector<Calls>& runs = calls_.at(c.job);
    std::vector<double> calls, syncs;
    for (const Calls& run : runs) calls.push_back(run.calls), syncs.push_back(run.syncs);
    met &= print_count(c, median(calls), std::ranges::min(syncs));
  }
  return met;
}

}  // namespace dv::bench
