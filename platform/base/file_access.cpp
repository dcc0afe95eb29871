// File access on POSIX: read(2) loops, and safe saving by temp file, fsync
// and rename.
#include "platform/base/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace palimpa {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw FileError(what + " \"" + path + "\": " + std::strerror(err));
}

void WriteBytes(int fd, std::string_view bytes, const std::string& path) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", path, errno);
    }
    p += w;
    left -= size_t(w);
  }
}

void WriteAll(int fd, const ContentSource& source, const std::string& path) {
  for (;;) {
    std::string_view piece;
    bool more = source(piece);
    WriteBytes(fd, piece, path);
    if (!more) return;
  }
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes and reports the error of close (which may be a deferred write
  // error on some file systems).
  int Close() {
    int r = ::close(fd);
    fd = -1;
    return r;
  }
};

// Writes the file in place: used for new files, hard-linked files and files
// in folders we may not create files in.
// Devices and pipes (regular == false) are just written to.
void WriteInPlace(const std::string& path, const ContentSource& source, bool existed, bool regular = true) {
  Fd f;
  f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (f.fd < 0) Fail("Cannot create file", path, errno);
  try {
    // Truncate only after the write so a failure to write the first block
    // leaves the old content (no worse than any in-place write).
    WriteAll(f.fd, source, path);
    if (regular) {
      off_t written = ::lseek(f.fd, 0, SEEK_CUR);
      if (written < 0 || ::ftruncate(f.fd, written) != 0) Fail("Cannot write file", path, errno);
      if (::fsync(f.fd) != 0) Fail("Cannot write file", path, errno);
    }
    if (f.Close() != 0) Fail("Cannot write file", path, errno);
  } catch (...) {
    if (!existed) ::unlink(path.c_str());
    throw;
  }
}

}  // namespace

FileReader::FileReader(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail("Cannot open file", path, errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    int err = errno;
    ::close(fd_);
    Fail("Cannot open file", path, err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd_);
    Fail("Cannot open file", path, EISDIR);
  }
  size_ = uint64_t(st.st_size);
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

size_t FileReader::Read(char* buf, size_t n) {
  for (;;) {
    ssize_t r = ::read(fd_, buf, n);
    if (r >= 0) return size_t(r);
    if (errno != EINTR) Fail("Cannot read file", path_, errno);
  }
}

std::string ReadWholeFile(const std::string& path) {
  FileReader f(path);
  std::string s;
  s.resize(size_t(f.Size()));
  size_t got = 0;
  for (;;) {
    if (got == s.size()) s.resize(s.size() + 65536);  // the file may grow
    size_t r = f.Read(s.data() + got, s.size() - got);
    if (r == 0) break;
    got += r;
  }
  s.resize(got);
  return s;
}

void SaveFileSafely(const std::string& path, std::string_view bytes) {
  SaveFileSafely(path, [bytes](std::string_view& piece) {
    piece = bytes;
    return false;
  });
}

void SaveFileSafely(const std::string& path, const ContentSource& bytes) {
  namespace fs = std::filesystem;
  std::string target = path;
  struct stat lst;
  if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    if (ec) {  // a dangling link: create its target through the link
      WriteInPlace(path, bytes, false);
      return;
    }
    target = resolved.string();
  }
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("Cannot save file", path, errno);
    WriteInPlace(target, bytes, false);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    WriteInPlace(target, bytes, true, false);
    return;
  }
  std::string dir = fs::path(target).parent_path().string();
  if (dir.empty()) dir = ".";
  if (st.st_nlink > 1 || ::access(dir.c_str(), W_OK | X_OK) != 0) {
    WriteInPlace(target, bytes, true);
    return;
  }
  std::string tmp = dir + "/." + fs::path(target).filename().string() + ".XXXXXX";
  Fd f;
  f.fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (f.fd < 0) {
    // Some folders let us write files but not create them (sticky bits,
    // quotas): the in-place write still saves the text.
    WriteInPlace(target, bytes, true);
    return;
  }
  try {
    WriteAll(f.fd, bytes, target);
    // Keep owner and group where allowed (a user may change the group to
    // one of its own groups only), then the mode, which chown may clear.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      if (::fchown(f.fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(f.fd, uid_t(-1), st.st_gid);
    }
    if (::fchmod(f.fd, st.st_mode & 07777) != 0) Fail("Cannot save file", path, errno);
    if (::fsync(f.fd) != 0) Fail("Cannot write file", path, errno);
    if (f.Close() != 0) Fail("Cannot write file", path, errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) Fail("Cannot save file", path, errno);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  // Make the rename itself durable.
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

}  // namespace palimpa
