#include "report.h"

#include <algorithm>
#include <cstdio>

namespace dv::bench {
namespace {

double median(std::vector<Usage> usages, double Usage::*figure) {
  std::ranges::sort(usages, {}, figure);
  return (usages[usages.size() / 2].*figure + usages[(usages.size() - 1) / 2].*figure) / 2;
}

// The median times and the highest peak.
Usage typical(const std::vector<Usage>& usages) {
  return {median(usages, &Usage::seconds), median(usages, &Usage::cpu_seconds),
          std::ranges::max(usages, {}, &Usage::peak_mb).peak_mb};
}

void print_limit(double limit) { limit == kNoLimit ? std::printf(" %6s", "-") : std::printf(" %6g", limit); }

bool print_row(const Comparison& c, const Usage& ours, const Usage& reference) {
  const double ratio = ours.seconds / reference.seconds;
  const bool met =
      ratio <= c.most_ratio && ours.peak_mb < c.most_mb && ours.peak_mb <= reference.peak_mb * c.most_growth;
  std::printf("%-34s %8.3f %8.3f %6.2f", c.work, ours.seconds, reference.seconds, ratio);
  print_limit(c.most_ratio);
  std::printf(" %10.2f %8.1f %7.1f", ours.cpu_seconds / reference.cpu_seconds, ours.peak_mb, reference.peak_mb);
  print_limit(c.most_mb);
  std::puts(met ? "" : "  MISSED");
  return met;
}

}  // namespace

bool Report::ReportContext(const Context& context) {
  PrintBasicContext(&GetErrorStream(), context);
  return true;
}

void Report::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    usages_[run.run_name.function_name].push_back(
        {run.real_accumulated_time, run.counters.at(kCpuCounter), run.counters.at(kPeakCounter)});
  }
}

bool Report::print(std::span<const Comparison> comparisons) const {
  std::printf("\n%-34s %8s %8s %6s %6s %10s %8s %7s %6s\n", "work / reference", "ours s", "ref s", "ratio", "limit",
              "CPU ratio", "ours MB", "ref MB", "limit");
  bool met = true;
  for (const Comparison& c : comparisons) {
    if (!usages_.contains(c.ours) || !usages_.contains(c.reference)) continue;
    met &= print_row(c, typical(usages_.at(c.ours)), typical(usages_.at(c.reference)));
  }
  return met;
}

}  // namespace dv::bench
