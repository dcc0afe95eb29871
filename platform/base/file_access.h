// File access for the text storage and every settings file: reading a file
// whole or in pieces, and saving that never destroys the old file on a
// failed write.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace palimpa {

// A failed file operation; the message names the file and the OS reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open regular file read from its start. Folders, devices (but the null
// device), named pipes and sockets are refused with a FileError: a pipe
// would block the open or never end, a device may never end.
class FileReader {
 public:
  explicit FileReader(const std::string& path);  // throws FileError
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The size the file had when it was opened: files of /proc report 0, and
  // a file may grow while it is read, so read until Read gives 0.
  uint64_t Size() const { return size_; }
  // Reads up to n bytes; returns how many (0 at the end). Throws FileError.
  size_t Read(char* buf, size_t n);

 private:
  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

std::string ReadWholeFile(const std::string& path);

struct SaveOptions {
  // Permission bits of a file the save creates, less the umask (0600 for
  // files only the user may read). An existing file keeps its own.
  uint32_t NewFileMode = 0666;
};

// Writes bytes as the new content of path.
//
// The new content goes to a temporary file in the same folder (named
// ".palimpa-<hash of the file name>-<6 random characters>.tmp", so it always
// fits a name limit), which is synced and renamed over the file. A symbolic
// link is followed and its target replaced (also a missing target: the link
// stays); mode, owner and group are kept where allowed, and so are the user
// extended attributes and the access ACL. Temporary files of earlier saves
// of the same file that were killed part-way are removed.
//
// Only where a new file cannot take the old one's place is the file written
// in place: several hard links, a folder that refuses new files, a rename
// refused because the file is a mount point. The new content is then made
// whole first (in the temporary file where the folder allows, else in
// memory), the room for it is reserved, and the part past the old end is
// written first: a full disk fails the save with the old content kept.
//
// Devices are written to as they are; named pipes and sockets are refused.
// Throws FileError with the OS message; on failure the old file is left as
// it was, except when the disk fails in the middle of an in-place write.
void SaveFileSafely(const std::string& path, std::string_view bytes);
void SaveFileSafely(const std::string& path, std::string_view bytes, const SaveOptions& options);

// The same with the content made piece by piece: source points piece at its
// next bytes (valid until it is called again) and returns false with the
// last piece.
using ContentSource = std::function<bool(std::string_view& piece)>;
void SaveFileSafely(const std::string& path, const ContentSource& source);
void SaveFileSafely(const std::string& path, const ContentSource& source, const SaveOptions& options);

// Makes a write to a pipe whose reader went away fail with EPIPE (and so
// with a FileError) instead of ending the process. Called once at start.
void IgnoreBrokenPipeSignal();

}  // namespace palimpa
