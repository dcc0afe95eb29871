// Files known to be unchanged since they were read.
#include "app/settings/unchanged_file.h"

#include <chrono>

namespace palimpa {

namespace {

// Wider than the coarsest file time in use (two seconds on FAT), so a file
// written in the same tick as the mark is always read again.
constexpr int64_t kRacyNs = 3'000'000'000;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool TUnchangedFile::Unchanged(const std::string& APath) const {
  if (!FMarked || APath != FPath) return false;
  if (FStat.Exists && FStat.ModifiedNs + kRacyNs >= FMarkedAtNs) return false;
  return StatFile(APath) == FStat;
}

void TUnchangedFile::Mark(const std::string& APath) {
  FMarkedAtNs = NowNs();
  FPath = APath;
  FStat = StatFile(APath);
  FMarked = true;
}

}  // namespace palimpa
