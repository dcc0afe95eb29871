// Wall-clock timing for the command-line benches: one piece of work in
// milliseconds, and the median of several rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace palimpa::bench {

template <class F>
double Ms(F&& AWork) {
  const auto t0 = std::chrono::steady_clock::now();
  AWork();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double Median(std::vector<double> A) {
  std::sort(A.begin(), A.end());
  return A[A.size() / 2];
}

}  // namespace palimpa::bench
