/*
 * Takes a file's facts from a single stat call, so its fields belong together, and Exists turns
 * true only once that call succeeded.
 */
#include "platform/base/file_stat.h"

#include <sys/stat.h>

namespace palimpa {

TFileStat StatFile(const std::string& APath) {
  TFileStat R;
  if (APath.empty()) return R;
  struct stat St {};
  if (::stat(APath.c_str(), &St) != 0) return R;
  R.Exists = true;
  R.Size = int64_t(St.st_size);
  R.ModifiedNs = int64_t(St.st_mtim.tv_sec) * 1000000000 + int64_t(St.st_mtim.tv_nsec);
  R.Device = uint64_t(St.st_dev);
  R.Inode = uint64_t(St.st_ino);
  return R;
}

}  // namespace palimpa
