// Folder handles and link-proof file copies.
#include "platform/base/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace palimpa {

namespace {

// The empty case catches doubled and trailing slashes: "a//b" and "a/" both yield an empty part.
bool IsBadPart(std::string_view part) { return part.empty() || part == "." || part == ".."; }

bool HasDriveLetter(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// O_NOFOLLOW makes a symbolic link at this part fail instead of leading elsewhere. EEXIST from
// mkdirat is accepted because another process may have made the folder meanwhile; the second open
// still requires a real folder.
int OpenChildFolder(int parent, const std::string& part, bool create) {
  int fd = openat(parent, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    if (mkdirat(parent, part.c_str(), 0755) != 0 && errno != EEXIST) return -1;
    fd = openat(parent, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  return fd;
}

// Writes the source's bytes to a new file beside name and renames it over
// name, so whatever stood there (a file, a link) is replaced, never written
// through.
bool ReplaceFileAt(int folder, const std::string& name, const std::string& source) {
  struct stat st;
  const int in = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  TFolderHandle closeIn(in);
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Any execute bit in the source gives 0755, otherwise 0644, less the umask: 0700 becomes 0755
  // and 0600 becomes 0644.
  const mode_t mode = (st.st_mode & 0111) ? 0755 : 0644;
  std::string temp;
  int out = -1;
  // O_EXCL never reuses an existing entry, so a taken name moves on to the next number; any other
  // error ends the copy.
  for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
    temp = "." + name + ".palimpa-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    out = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0 && errno != EEXIST) return false;
  }
  if (out < 0) return false;
  bool ok = true;
  {
    TFolderHandle closeOut(out);
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      if (!WriteAllBytes(out, buffer, static_cast<size_t>(n))) {
        ok = false;
        break;
      }
    }
    // Set after the last write, which would otherwise renew the modification time. UTIME_OMIT
    // leaves the access time alone, and a failure here does not fail the copy.
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    futimens(out, times);
  }
  if (ok && renameat(folder, temp.c_str(), folder, name.c_str()) == 0) return true;
  unlinkat(folder, temp.c_str(), 0);
  return false;
}

}  // namespace

TFolderHandle::~TFolderHandle() {
  if (Fd_ >= 0) close(Fd_);
}

// Leaves -1 in the source, so only one of the two handles closes the descriptor.
TFolderHandle::TFolderHandle(TFolderHandle&& other) noexcept : Fd_(std::exchange(other.Fd_, -1)) {}

TFolderHandle& TFolderHandle::operator=(TFolderHandle&& other) noexcept {
  if (this != &other) {
    if (Fd_ >= 0) close(Fd_);
    Fd_ = std::exchange(other.Fd_, -1);
  }
  return *this;
}

bool IsRelativeFolderPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || HasDriveLetter(path)) return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  while (true) {
    const size_t slash = path.find('/');
    // Without a slash, substr takes the whole rest, so the last part is checked before the loop
    // returns true.
    if (IsBadPart(path.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

bool IsPlainFileName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  return !IsBadPart(name) && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

TFolderHandle OpenProgramFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The creation error is ignored because this open decides the result. Unlike the folders below
  // it, this path may lead through symbolic links.
  return TFolderHandle(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TFolderHandle OpenFolderBelow(const TFolderHandle& parent, std::string_view relative, bool create) {
  if (!parent || !IsRelativeFolderPath(relative)) return TFolderHandle();
  // Works on a duplicate, since each step closes the folder it leaves and the caller's handle must
  // stay open.
  TFolderHandle current(dup(parent.Fd()));
  while (current) {
    const size_t slash = relative.find('/');
    TFolderHandle next(OpenChildFolder(current.Fd(), std::string(relative.substr(0, slash)), create));
    // For "a/b", current moves from the parent to a, then to b. A failed open is moved in as well,
    // so the caller gets that failed handle, not the last folder reached; folders already created
    // stay.
    current = std::move(next);
    if (slash == std::string_view::npos) break;
    relative.remove_prefix(slash + 1);
  }
  return current;
}

// One write may take only part of the data, so the loop advances by what was accepted.
bool WriteAllBytes(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The name is checked first because ReplaceFileAt resolves it relative to the folder, where a
// slash or ".." could lead out.
bool CopyFileInto(const std::string& source, const TFolderHandle& folder, const std::string& name) {
  return folder && IsPlainFileName(name) && ReplaceFileAt(folder.Fd(), name, source);
}

}  // namespace palimpa
