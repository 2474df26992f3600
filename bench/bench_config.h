// How every benchmark runs: five repetitions, reported by their fastest run,
// the one least disturbed by other work on the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace quillon {

inline double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

inline void configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", fastest);
}

}  // namespace quillon
