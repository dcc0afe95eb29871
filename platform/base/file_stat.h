// What a file watcher compares about a file: whether it exists, its size,
// its modification time to the nanosecond, and which file system object the
// name stands for (so that a file replaced by a rename is told apart even
// with the same size and time).
#pragma once

#include <cstdint>
#include <string>

namespace palimpa {

struct TFileStat {
  bool Exists = false;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;  // nanoseconds since 1970 (UTC)
  uint64_t Device = 0;
  uint64_t Inode = 0;
  friend bool operator==(const TFileStat&, const TFileStat&) = default;
};

// The facts of the file named by the UTF-8 path (symbolic links followed);
// a missing or unreadable name gives all zeros with Exists false.
TFileStat StatFile(const std::string& APath);

}  // namespace palimpa
