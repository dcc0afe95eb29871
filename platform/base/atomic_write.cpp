// The settings writer on top of SaveFileSafely: new files are first created
// empty with the wanted mode (O_EXCL, so an existing file is never touched
// here), then replaced through the safe save, which keeps that mode.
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
  bool created = false;
  if (AOptions.NewFileMode) {
    const int fd = ::open(APath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, *AOptions.NewFileMode);
    if (fd >= 0) {
      created = true;
      // open() applies the umask, which may only narrow the mode; set it
      // exactly so that a private file is never wider than asked.
      (void)!::fchmod(fd, *AOptions.NewFileMode);
      ::close(fd);
    } else if (errno != EEXIST && errno != ELOOP) {
      throw FileError("Cannot create file \"" + APath + "\": " + std::strerror(errno));
    }
  }
  try {
    SaveFileSafely(APath, ASource);
  } catch (...) {
    if (created) ::unlink(APath.c_str());
    throw;
  }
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
