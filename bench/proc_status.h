// The benchmarks' memory figures, read from /proc/self (Linux).
#pragma once

#include <fstream>
#include <string>

namespace palimpa {

// A field of /proc/self/status in bytes: "VmRSS:" (resident now), "VmHWM:"
// (the peak since the start or the last ResetPeak).
inline long long StatusBytes(const char* AField) {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == AField) {
      long long kb = 0;
      in >> kb;
      return kb * 1024;
    }
    in.ignore(1 << 16, '\n');
  }
  return 0;
}

// Starts counting the peak again from the memory in use now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace palimpa
