// Benchmarks of one operation beside its reference: the two in turn in one
// loop, each timed on its own and the one going first changing each time,
// so that the machine's load and the threads' wake-ups weigh on both
// alike. Counters: "first_us" and "second_us" per iteration, "ratio" the
// first's total time over the second's, "median_ratio" the ratio of their
// medians.
#ifndef BESIDETIMING_H
#define BESIDETIMING_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

// aRepeats of each in every iteration; each is called with the repeat's
// index.
template <class TFirst, class TSecond>
void Beside(benchmark::State& aState, int aRepeats, TFirst&& aFirst, TSecond&& aSecond) {
  typedef std::chrono::steady_clock TClock;
  std::vector<double> first;
  std::vector<double> second;
  auto timed = [](auto& aOperation, std::vector<double>& aTimes, int aIndex) {
    const auto start = TClock::now();
    aOperation(aIndex);
    aTimes.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
  };
  bool firstFirst = true;
  for (auto _ : aState) {
    for (int i = 0; i < aRepeats; ++i) {
      if (firstFirst) timed(aFirst, first, i);
      timed(aSecond, second, i);
      if (!firstFirst) timed(aFirst, first, i);
      firstFirst = !firstFirst;
    }
  }
  if (first.empty()) return;
  auto total = [](const std::vector<double>& aTimes) { return std::accumulate(aTimes.begin(), aTimes.end(), 0.0); };
  auto median = [](std::vector<double> aTimes) {
    std::nth_element(aTimes.begin(), aTimes.begin() + aTimes.size() / 2, aTimes.end());
    return aTimes[aTimes.size() / 2];
  };
  aState.counters["first_us"] = total(first) / double(aState.iterations());
  aState.counters["second_us"] = total(second) / double(aState.iterations());
  aState.counters["ratio"] = total(first) / total(second);
  aState.counters["median_ratio"] = median(first) / median(second);
}

#endif
