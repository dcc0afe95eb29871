// File access on POSIX: read(2) loops, and safe saving by temp file, fsync
// and rename, with an in-place write that reserves its room first where a
// rename cannot keep the file.
#include "platform/base/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace palimpa {

namespace {

[[noreturn]] void FailWith(const std::string& what, const std::string& path, const std::string& reason) {
  throw FileError(what + " \"" + path + "\": " + reason);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  FailWith(what, path, std::strerror(err));
}

std::string NotRegularReason(mode_t mode) {
  const char* kind = S_ISFIFO(mode)                   ? "a named pipe"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : "a special file";
  return std::string("it is ") + kind + ", not a regular file";
}

// Regular files, and the null device, which some users link a history
// or settings file to so that it stays empty.
bool IsReadable(const struct stat& st) {
  return S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3));
}

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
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

void WriteBytes(int fd, const char* p, size_t left, const std::string& path) {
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

void PWriteBytes(int fd, const char* p, size_t left, uint64_t offset, const std::string& path) {
  while (left > 0) {
    ssize_t w = ::pwrite(fd, p, left, off_t(offset));
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", path, errno);
    }
    if (w == 0) Fail("Cannot write file", path, EIO);
    p += w;
    left -= size_t(w);
    offset += uint64_t(w);
  }
}

// Writes everything source gives; returns the number of bytes.
uint64_t WriteAll(int fd, const ContentSource& source, const std::string& path) {
  uint64_t total = 0;
  for (;;) {
    std::string_view piece;
    bool more = source(piece);
    WriteBytes(fd, piece.data(), piece.size(), path);
    total += piece.size();
    if (!more) return total;
  }
}

std::string CollectAll(const ContentSource& source) {
  std::string all;
  for (;;) {
    std::string_view piece;
    bool more = source(piece);
    all.append(piece);
    if (!more) return all;
  }
}

// ---- Where a save goes ----

// The file a save replaces: path with its symbolic links followed, also
// when the last link points nowhere yet.
struct Target {
  std::string Path;
  std::string Dir;   // its folder, "." for a bare name
  std::string Name;  // its last component
};

std::string ParentOf(const std::string& p) {
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

Target ResolveTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) break;  // a new file (the folder is checked on creation)
      Fail("Cannot save file", path, errno);
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (hops == 40) Fail("Cannot save file", path, ELOOP);
    std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n;
    while ((n = ::readlink(p.c_str(), link.data(), link.size())) >= ssize_t(link.size())) link.resize(link.size() * 2);
    if (n < 0) Fail("Cannot save file", path, errno);
    link.resize(size_t(n));
    p = link.starts_with('/') ? link : ParentOf(p) + "/" + link;
  }
  Target t;
  t.Path = p;
  t.Dir = ParentOf(p);
  size_t slash = p.find_last_of('/');
  t.Name = slash == std::string::npos ? p : p.substr(slash + 1);
  return t;
}

// ---- Temporary files ----
//
// ".palimpa-" + 16 hex digits of a hash of the file's name + "-" + 6 random
// characters + ".tmp": 36 bytes whatever the name, so a name near the limit
// of its file system never makes the temporary file impossible. The hash
// ties a leftover to the file it was meant for.

constexpr std::string_view cTempLead = ".palimpa-";
constexpr std::string_view cTempTail = ".tmp";
constexpr size_t cTempRandom = 6;
constexpr std::string_view cTempAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// 64-bit FNV-1a: fixed across builds and runs, unlike std::hash.
uint64_t NameHash(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string TempPrefix(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s(cTempLead);
  uint64_t h = NameHash(name);
  for (int shift = 60; shift >= 0; shift -= 4) s += kHex[(h >> shift) & 15];
  s += '-';
  return s;
}

bool IsTempNameFor(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + cTempRandom + cTempTail.size()) return false;
  if (!entry.starts_with(prefix) || !entry.ends_with(cTempTail)) return false;
  for (char c : entry.substr(prefix.size(), cTempRandom))
    if (cTempAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

// A leftover is removed only when everything says it is a dead save's:
//  - its name has the exact form above, with the hash of this file's name;
//  - it is a regular file with one link, owned by this user;
//  - it was last written more than a few seconds before this save began (a
//    save that has just created its file has not locked it yet);
//  - no process holds the lock that every save keeps on its temporary file
//    until the rename (the kernel drops it when the process dies).
constexpr time_t cStaleAfterSeconds = 10;

void RemoveStaleTemps(const Target& t, time_t saveStart) {
  DIR* d = ::opendir(t.Dir.c_str());
  if (!d) return;
  const std::string prefix = TempPrefix(t.Name);
  const int dfd = ::dirfd(d);
  while (struct dirent* e = ::readdir(d)) {
    if (!IsTempNameFor(e->d_name, prefix)) continue;
    struct stat lst;
    if (::fstatat(dfd, e->d_name, &lst, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(lst.st_mode) || lst.st_nlink != 1 || lst.st_uid != ::geteuid()) continue;
    if (lst.st_mtime > saveStart - cStaleAfterSeconds) continue;
    Fd f(::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (f.fd < 0) continue;
    struct stat fst;
    if (::fstat(f.fd, &fst) != 0 || fst.st_dev != lst.st_dev || fst.st_ino != lst.st_ino) continue;
    if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;  // a live save
    ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(d);
}

// The temporary file of one save: created locked, removed unless Keep().
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // 0, or the errno of the failed creation.
  int Create(const Target& t, mode_t mode) {
    const std::string prefix = t.Dir + "/" + TempPrefix(t.Name);
    std::random_device seed;
    std::mt19937_64 rng((uint64_t(seed()) << 32) ^ seed() ^ uint64_t(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string p = prefix;
      for (size_t i = 0; i < cTempRandom; ++i) p += cTempAlphabet[rng() % cTempAlphabet.size()];
      p += cTempTail;
      int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return errno;
      }
      file.fd = fd;
      path_ = p;
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      return 0;
    }
    return EEXIST;
  }
  const std::string& Path() const { return path_; }
  void Keep() { path_.clear(); }

  Fd file;

 private:
  std::string path_;
};

// ---- Keeping what a new file would lose ----

bool IsKeptAttribute(std::string_view name) { return name.starts_with("user.") || name == "system.posix_acl_access"; }

// Best effort: a file system without extended attributes, or a name this
// user may not set, leaves the copy without them.
void CopyExtendedAttributes(const std::string& from, int to) {
  ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
  std::string names;
  if (size > 0) {
    names.resize(size_t(size));
    size = ::llistxattr(from.c_str(), names.data(), names.size());
    names.resize(size > 0 ? size_t(size) : 0);
  }
  bool hasAcl = false;
  std::vector<char> value;
  for (size_t pos = 0; pos < names.size();) {
    const char* name = names.c_str() + pos;
    pos += std::strlen(name) + 1;
    if (!IsKeptAttribute(name)) continue;
    ssize_t n = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (n < 0) continue;
    value.resize(size_t(n) + 1);
    n = ::lgetxattr(from.c_str(), name, value.data(), value.size());
    if (n < 0) continue;
    if (::fsetxattr(to, name, value.data(), size_t(n), 0) == 0 && std::strcmp(name, "system.posix_acl_access") == 0)
      hasAcl = true;
  }
  // A default ACL of the folder gave the new file an ACL the old one had not.
  if (!hasAcl) ::fremovexattr(to, "system.posix_acl_access");
}

// Owner and group where allowed (a user may change the group to one of its
// own groups only), then the mode, which chown may clear, then the
// attributes, whose ACL must agree with the mode.
void CopyMetadata(const std::string& from, const struct stat& st, int to, const std::string& path) {
  if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
    if (::fchown(to, st.st_uid, st.st_gid) != 0) (void)!::fchown(to, uid_t(-1), st.st_gid);
  }
  if (::fchmod(to, st.st_mode & 07777) != 0) Fail("Cannot save file", path, errno);
  CopyExtendedAttributes(from, to);
}

// ---- Writing in place ----

// The whole new content of an in-place write: in a temporary file or in
// memory.
struct Content {
  uint64_t Size = 0;
  int FromFd = -1;                     // read with pread when >= 0
  const std::string* Bytes = nullptr;  // else these
};

// Copies content [offset, offset + length) to the same offsets of fd.
void CopyRange(const Content& c, uint64_t offset, uint64_t length, int fd, const std::string& path) {
  if (c.Bytes) {
    PWriteBytes(fd, c.Bytes->data() + offset, size_t(length), offset, path);
    return;
  }
  std::vector<char> buf(size_t(1) << 20);
  while (length > 0) {
    size_t want = size_t(std::min<uint64_t>(length, buf.size()));
    ssize_t r = ::pread(c.FromFd, buf.data(), want, off_t(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) Fail("Cannot write file", path, r < 0 ? errno : EIO);
    PWriteBytes(fd, buf.data(), size_t(r), offset, path);
    offset += uint64_t(r);
    length -= uint64_t(r);
  }
}

// Writes content over the file at target, keeping its inode (and so its
// other names, its mount, its place in a folder we may not write).
//  1. The blocks for the new size are reserved (fallocate, keeping the size):
//     on a full disk the save fails before a byte changed.
//  2. The part past the old end is written next: where the file system
//     cannot reserve, this is the only part that needs new blocks, and a
//     failure cuts the file back to its old size.
//  3. Then the old part is overwritten and the rest cut off, and synced.
// Only a failure (or a kill) within step 3 leaves old and new mixed.
void WriteInPlace(const std::string& target, const std::string& path, const Content& c) {
  Fd f(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (f.fd < 0) Fail("Cannot write file", path, errno);
  struct stat st;
  if (::fstat(f.fd, &st) != 0) Fail("Cannot write file", path, errno);
  if (!S_ISREG(st.st_mode)) FailWith("Cannot save file", path, NotRegularReason(st.st_mode));
  const uint64_t oldSize = uint64_t(st.st_size);
  if (c.Size > 0 && ::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, 0, off_t(c.Size)) != 0) {
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) Fail("Cannot write file", path, errno);
  }
  if (c.Size > oldSize) {
    try {
      CopyRange(c, oldSize, c.Size - oldSize, f.fd, path);
    } catch (...) {
      (void)!::ftruncate(f.fd, off_t(oldSize));
      throw;
    }
  }
  CopyRange(c, 0, std::min(oldSize, c.Size), f.fd, path);
  if (c.Size < oldSize && ::ftruncate(f.fd, off_t(c.Size)) != 0) Fail("Cannot write file", path, errno);
  if (::fsync(f.fd) != 0) Fail("Cannot write file", path, errno);
  if (f.Close() != 0) Fail("Cannot write file", path, errno);
}

void WriteInPlaceFromMemory(const std::string& target, const std::string& path, const ContentSource& source) {
  const std::string all = CollectAll(source);
  Content c;
  c.Size = all.size();
  c.Bytes = &all;
  WriteInPlace(target, path, c);
}

// Devices are written to as a stream: no temporary file, no cut.
void WriteToDevice(const std::string& target, const std::string& path, const ContentSource& source) {
  // Non-blocking for the open only: a pipe put in the device's place since
  // it was looked at must not hang the save.
  Fd f(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (f.fd < 0) Fail("Cannot write file", path, errno);
  struct stat st;
  if (::fstat(f.fd, &st) != 0) Fail("Cannot write file", path, errno);
  if (!S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode)) FailWith("Cannot save file", path, NotRegularReason(st.st_mode));
  ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);
  WriteAll(f.fd, source, path);
  if (f.Close() != 0) Fail("Cannot write file", path, errno);
}

void SyncFolder(const std::string& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

// A file that does not exist yet: made as a temporary file and renamed into
// place, so that a failure never leaves a partial file under its name (nor
// removes the symbolic link the name came through).
void CreateNewFile(const Target& t, const std::string& path, const ContentSource& source, const SaveOptions& o) {
  TempFile tmp;
  if (int err = tmp.Create(t, mode_t(o.NewFileMode & 07777))) Fail("Cannot create file", path, err);
  WriteAll(tmp.file.fd, source, path);
  if (::fsync(tmp.file.fd) != 0) Fail("Cannot write file", path, errno);
  if (::rename(tmp.Path().c_str(), t.Path.c_str()) != 0) Fail("Cannot save file", path, errno);
  tmp.Keep();
  if (tmp.file.Close() != 0) Fail("Cannot write file", path, errno);
  SyncFolder(t.Dir);
}

// Errors of creating or renaming a file that say the folder or the file
// will not let a new file take the place of the old one; any other error
// (no space, no inodes, no file handles, I/O) fails the save.
bool RefusedByDesign(int err) { return err == EACCES || err == EPERM || err == EBUSY; }

void ReplaceRegularFile(const Target& t, const struct stat& st, const std::string& path, const ContentSource& source) {
  if (::faccessat(AT_FDCWD, t.Dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    WriteInPlaceFromMemory(t.Path, path, source);
    return;
  }
  TempFile tmp;
  if (int err = tmp.Create(t, 0600)) {
    if (!RefusedByDesign(err)) Fail("Cannot create file", path, err);
    WriteInPlaceFromMemory(t.Path, path, source);
    return;
  }
  Content c;
  c.Size = WriteAll(tmp.file.fd, source, path);
  c.FromFd = tmp.file.fd;
  if (st.st_nlink > 1) {
    // The other names must see the new text: the copy is written over the
    // file, and removed afterwards.
    WriteInPlace(t.Path, path, c);
    return;
  }
  CopyMetadata(t.Path, st, tmp.file.fd, path);
  if (::fsync(tmp.file.fd) != 0) Fail("Cannot write file", path, errno);
  if (::rename(tmp.Path().c_str(), t.Path.c_str()) != 0) {
    const int err = errno;
    if (!RefusedByDesign(err)) Fail("Cannot save file", path, err);
    WriteInPlace(t.Path, path, c);  // a mount point, or a sticky folder
    return;
  }
  tmp.Keep();
  tmp.file.Close();  // synced above; the lock goes with it
  SyncFolder(t.Dir);
}

}  // namespace

FileReader::FileReader(const std::string& path) : path_(path) {
  // Looked at before opening: opening a device may act on it, opening a
  // pipe waits for a writer.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) Fail("Cannot open file", path, errno);
  if (S_ISDIR(st.st_mode)) Fail("Cannot open file", path, EISDIR);
  if (!IsReadable(st)) FailWith("Cannot open file", path, NotRegularReason(st.st_mode));
  // Non-blocking for the open only, in case a pipe took the file's place
  // since; checked again on what was opened.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) Fail("Cannot open file", path, errno);
  if (::fstat(fd_, &st) != 0) {
    int err = errno;
    ::close(fd_);
    Fail("Cannot open file", path, err);
  }
  if (!IsReadable(st)) {
    ::close(fd_);
    if (S_ISDIR(st.st_mode)) Fail("Cannot open file", path, EISDIR);
    FailWith("Cannot open file", path, NotRegularReason(st.st_mode));
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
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
    if (got == s.size()) s.resize(s.size() + 65536);  // the file may grow, or report size 0
    size_t r = f.Read(s.data() + got, s.size() - got);
    if (r == 0) break;
    got += r;
  }
  s.resize(got);
  return s;
}

void SaveFileSafely(const std::string& path, std::string_view bytes) { SaveFileSafely(path, bytes, SaveOptions{}); }

void SaveFileSafely(const std::string& path, std::string_view bytes, const SaveOptions& options) {
  SaveFileSafely(
      path,
      [bytes](std::string_view& piece) {
        piece = bytes;
        return false;
      },
      options);
}

void SaveFileSafely(const std::string& path, const ContentSource& source) {
  SaveFileSafely(path, source, SaveOptions{});
}

void SaveFileSafely(const std::string& path, const ContentSource& source, const SaveOptions& options) {
  const time_t start = std::time(nullptr);
  // What the name leads to, as the kernel follows it: links of /proc (as
  // /dev/stdout) name pipes and terminals that no path leads to.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("Cannot save file", path, errno);
    const Target t = ResolveTarget(path);  // a new file, maybe through a dangling link
    if (t.Name.empty()) Fail("Cannot save file", path, EISDIR);
    RemoveStaleTemps(t, start);
    CreateNewFile(t, path, source, options);
    return;
  }
  if (S_ISDIR(st.st_mode)) Fail("Cannot save file", path, EISDIR);
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    WriteToDevice(path, path, source);
    return;
  }
  if (!S_ISREG(st.st_mode)) FailWith("Cannot save file", path, NotRegularReason(st.st_mode));
  const Target t = ResolveTarget(path);
  struct stat tst;
  if (t.Name.empty() || ::stat(t.Path.c_str(), &tst) != 0 || tst.st_dev != st.st_dev || tst.st_ino != st.st_ino) {
    // A link the folder of the file cannot be told from (a file of a
    // process that was deleted since): only its content can be replaced.
    WriteInPlaceFromMemory(path, path, source);
    return;
  }
  RemoveStaleTemps(t, start);
  ReplaceRegularFile(t, st, path, source);
}

void IgnoreBrokenPipeSignal() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGPIPE, &sa, nullptr);
}

}  // namespace palimpa
