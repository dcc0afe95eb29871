// Tells whether a file is still as it was when it was last read, so a
// settings file that many documents consult (the per-file history, the file
// types) is parsed once per run instead of once per document, and read again
// as soon as it changes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/file_stat.h"

namespace palimpa {

class TUnchangedFile {
 public:
  // True when APath names the file last marked and it has the same device,
  // inode, size and time. A file changed shortly before it was marked never
  // counts as unchanged: file times are coarse, so a second change in the
  // same tick could keep the time and size.
  bool Unchanged(const std::string& APath) const;
  // Remembers the file as it is now; call it just before reading the file,
  // so a change while reading shows at the next check.
  void Mark(const std::string& APath);
  void Forget() { FMarked = false; }

 private:
  bool FMarked = false;
  std::string FPath;
  TFileStat FStat;
  int64_t FMarkedAtNs = 0;  // wall clock, as file times are
};

}  // namespace palimpa
