// The settings writer on top of SaveFileSafely, which gives a file it creates
// the wanted mode and leaves an existing file its own.
#include "platform/base/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace palimpa {

void AtomicWriteFile(const std::string& APath, std::string_view ABytes, const TAtomicWriteOptions& AOptions) {
  AtomicWriteFile(
      APath,
      [ABytes](std::string_view& piece) {
        piece = ABytes;
        return false;
      },
      AOptions);
}

void AtomicWriteFile(const std::string& APath, const ContentSource& ASource, const TAtomicWriteOptions& AOptions) {
  SaveOptions options;
  if (AOptions.NewFileMode) options.NewFileMode = *AOptions.NewFileMode;
  SaveFileSafely(APath, ASource, options);
}

bool EnsureFolder(const std::string& APath, mode_t AMode) {
  if (APath.empty()) return false;
  struct stat st;
  if (::stat(APath.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = APath.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    // Parents get the usual mode; only the folder asked for is private.
    if (!EnsureFolder(APath.substr(0, slash), 0777)) return false;
  }
  if (::mkdir(APath.c_str(), AMode) == 0) {
    if (AMode != 0777) (void)!::chmod(APath.c_str(), AMode);
  } else if (errno != EEXIST) {
    return false;
  }
  return ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace palimpa
